#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// Padding inside a layout group's rectangle. Content: {"left": 0, "right": 0, "top": 0, "bottom": 0}.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }

    void Fields(FieldVisitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }

    bool operator==(const RectOffset&) const = default;
};

}  // namespace eng
