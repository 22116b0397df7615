#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace eng {

// The pointer as the event system sees it, handed to every pointer handler.
class PointerEventData {
public:
    Vector2 position{0, 0};  // screen pixels, bottom-left origin
    Vector2 delta{0, 0};     // since the previous frame
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};  // the wheel's turn this frame, in notches (x right, y up)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ref<GameObject> pointerEnter;     // the object hovered
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object that takes drags
    Ref<GameObject> pointerClick;     // the click handler found at the press
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int button = 0;
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last click

    // A handler that marks the event used stops nothing else; it only lets others know.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

}  // namespace eng
