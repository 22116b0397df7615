#pragma once

namespace eng {

// A rectangle of whole pixels.
struct RectInt {
    int x = 0, y = 0, w = 0, h = 0;

    bool operator==(const RectInt&) const = default;
};

}  // namespace eng
