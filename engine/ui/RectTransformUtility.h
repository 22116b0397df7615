#pragma once

#include "engine/core/Math.h"

namespace eng {

class Camera;
class RectTransform;

// Conversions between screen points (pixels, bottom-left origin) and interface rectangles.
// A null camera means a screen-space overlay, whose world units are screen pixels.
class RectTransformUtility {
public:
    // Where the ray through the screen point meets the rectangle's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace eng
