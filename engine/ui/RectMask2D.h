#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

// Clips everything below it (drawing and pointer hits) to its rectangle. Rotated rectangles
// clip to their screen bounds.
class RectMask2D : public Behaviour {
    ENG_TYPE(RectMask2D)
};

}  // namespace eng
