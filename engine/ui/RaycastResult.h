#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Canvas;

// One interface element under a screen point. Lists of them run topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    int layer = 0;       // the element's object layer
    Ref<Canvas> canvas;  // the root canvas drawing it
    int depth = 0;       // draw order inside its canvas (higher is on top)
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0;            // from the event camera; 0 for overlays
    Vector2 screenPosition{0, 0};  // pixels, bottom-left origin
    Vector3 worldPosition{0, 0, 0};

    bool isValid() const { return gameObject.get() != nullptr; }
};

}  // namespace eng
