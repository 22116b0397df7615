/*
 * Stores a corner and a size and works out the far edges and the centre on request, so they cannot
 * go stale when a field changes.
 */
#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace eng {

// A rectangle in floating point: its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Low edges are inside and high edges outside: x 0 with width 10 holds 0 but not 10.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    void Fields(FieldVisitor& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace eng
