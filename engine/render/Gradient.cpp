/*
 * Keeps colour keys sorted by time and blends between the two that surround a given time; every
 * path that replaces the keys sorts them again, because Evaluate relies on that order.
 */
#include "engine/render/Gradient.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) { Sort(); }

void Gradient::SetKeys(std::vector<Key> keys) {
    keys_ = std::move(keys);
    Sort();
}

void Gradient::Sort() {
    const std::size_t before = keys_.size();
    // A NaN time would break the strict ordering the sort needs.
    std::erase_if(keys_, [](const Key& k) { return !std::isfinite(k.time); });
    if (keys_.size() != before) Log::Warning("Gradient keys without a finite time were dropped");
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    // The negated test also sends NaN to the first key.
    if (!(t > keys_.front().time)) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const Key& a = keys_[i - 1];
        const Key& b = keys_[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t 0.3 blend by 0.25.
            return span > 0 ? Color::LerpUnclamped(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys_.back().color;
}

void Gradient::Fields(FieldVisitor& v) {
    v("_keys", keys_);
    Sort();
}

}  // namespace eng
