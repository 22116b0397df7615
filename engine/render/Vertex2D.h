#pragma once

#include "engine/core/Color.h"

namespace eng {

// One vertex handed to the device: a position in target pixels (origin top-left), a colour that
// modulates the texture, and texture coordinates in 0..1.
struct Vertex2D {
    float x = 0, y = 0;
    Color color{};
    float u = 0, v = 0;
};

}  // namespace eng
