#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/tween/Keyframe.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace eng {

// A keyframed curve, cubic Hermite between keys and clamped to the first and last key outside
// them. Content authors it as {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":2}, ...]}.
// Used as a tween ease, it is read from time 0 to its last key's time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through both points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends (smoothstep).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for an empty curve.
    float Evaluate(float time) const;

    std::span<const Keyframe> keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Adds a key in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void RemoveKey(int index);
    // The time of the last key, 0 for an empty curve.
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    void Fields(FieldVisitor& v);

    bool operator==(const AnimationCurve&) const = default;

private:
    // Sorts by time and drops keys with non-finite times or values (logged).
    void Normalize();
    std::vector<Keyframe> keys_;
};

}  // namespace eng
