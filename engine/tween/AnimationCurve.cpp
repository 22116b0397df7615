/*
 * Stores keyframes and interpolates between them. The constructors and Fields pass their keys
 * through Normalize, while AddKey inserts in place, so keys_ stays sorted by time with finite
 * times and values and no duplicates. Evaluate relies on this for its binary search and for
 * dividing by the span between two keys.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Normalize(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Normalize(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the curve becomes a single key holding the
    // end value.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // With both tangents 0 only the value terms remain: from 0 to 1, a quarter of the way gives
    // 0.15625 and halfway gives 0.5.
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN would slip past both range checks and make the search return the end iterator, so it is
    // treated as the start.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after time; keys are sorted and there is one before it.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    // A non-finite tangent on either side of the span makes a step: the earlier value holds until
    // the next key's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are scaled by dt to match s running from 0 to
    // 1. From key (0, 0) with out tangent 2 to key (1, 1) with in tangent 0, halfway gives 0.125 *
    // 2 + 0.5 = 0.75.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Returns -1 for a rejected key. An insertion shifts later keys, so indices returned earlier may
// no longer match.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Log::Warning("AnimationCurve: ignored a key with time {} and value {}", key.time, key.value);
        return -1;
    }
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Log::Warning("AnimationCurve: no key {} to remove (the curve has {})", index, length());
        return;
    }
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::Fields(FieldVisitor& v) {
    v("keys", keys_);
    // The visitor may have replaced the keys with authored ones in any order, so the ordering is
    // restored here.
    Normalize();
}

void AnimationCurve::Normalize() {
    // Must come before sorting, because a NaN time has no consistent order.
    const auto bad = std::remove_if(keys_.begin(), keys_.end(), [](const Keyframe& k) {
        return !std::isfinite(k.time) || !std::isfinite(k.value);
    });
    if (bad != keys_.end()) {
        Log::Warning("AnimationCurve: dropped {} key(s) with a non-finite time or value",
                     static_cast<int>(keys_.end() - bad));
        keys_.erase(bad, keys_.end());
    }
    if (!std::is_sorted(keys_.begin(), keys_.end(),
                        [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; })) {
        // Stable, so keys at the same time keep their given order, which decides the winner below.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    // Two keys at one time would make a zero-length span; the later one wins.
    auto last = std::unique(keys_.rbegin(), keys_.rend(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    if (last != keys_.rend()) {
        Log::Warning("AnimationCurve: dropped {} key(s) at a time another key already has",
                     static_cast<int>(keys_.rend() - last));
        // Working through reverse iterators packs the survivors at the back, so the leftovers are
        // at the front. Times 0, 1, 1, 2 lose the first of the two 1s.
        keys_.erase(keys_.begin(), last.base());
    }
}

}  // namespace eng
