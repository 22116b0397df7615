/*
 * Casts a ray from a screen pixel onto a rectangle's plane, then narrows the answer in steps:
 * world point, local point, inside or outside. Each step calls the one before it and returns false
 * when that one fails. Output arguments are written only on success, so a caller's earlier value
 * survives a miss.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    } else {
        // Starting far back on z keeps rectangles at negative depth ahead of the ray: one at z =
        // -50 is met at t = 99950.
        ray = Ray({screenPoint.x, screenPoint.y, -1e5f}, {0, 0, 1});
    }
    const Vector3 normal = rect.rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(ray.direction, normal);
    // A rectangle seen edge-on has no single meeting point, and the division below would blow up.
    if (std::abs(denom) < 1e-6f) return false;
    const float t = glm::dot(rect.position() - ray.origin, normal) / denom;
    // Written as a negated comparison so that NaN fails too, along with planes behind the ray's
    // origin.
    if (!(t >= 0) || !std::isfinite(t)) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.rect();
    // Local space has the pivot at its origin, as rect() does, so the two compare directly. All
    // four edges count as inside.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace eng
