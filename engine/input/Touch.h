#pragma once

#include "engine/core/Math.h"
#include "engine/input/TouchPhase.h"

namespace eng {

// The single pointer seen as a touch. Positions are screen pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace eng
