#pragma once

#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"

#include <vector>

namespace eng {

// Colour keys over 0..1, blended linearly; white without keys. Content:
// {"_keys": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color = Color::White();
        void Fields(FieldVisitor& v) {
            v("time", time);
            v("color", color);
        }
    };

    Gradient() = default;
    explicit Gradient(std::vector<Key> keys);

    Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }
    void SetKeys(std::vector<Key> keys);

    void Fields(FieldVisitor& v);

private:
    void Sort();
    std::vector<Key> keys_;
};

}  // namespace eng
