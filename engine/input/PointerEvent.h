#pragma once

#include "engine/core/Math.h"

namespace eng {

// A scripted pointer action: InjectPointer(PointerEvent{PointerEvent::Down, {270, 480}}).
// screenPos is in screen pixels with the origin at the bottom left.
struct PointerEvent {
    enum Type { Down, Move, Up };
    Type type = Move;
    Vector2 screenPos{0, 0};
};

}  // namespace eng
