#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace eng {

// Game code's view of the current engine's input (InputSystem). Mouse button 0 is the single
// pointer: the left button or the first finger. Positions are screen pixels with the origin at
// the bottom left. With no engine running everything reads as idle.
class Input {
public:
    // Went down / is held / went up this frame. Buttons other than 0 never read as pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();  // z = 0

    // The pointer as a touch: 1 while it is down and in the frame it is released.
    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // The mouse wheel's turn this frame, in notches (x right, y up).
    static Vector2 mouseScrollDelta();
};

}  // namespace eng
