#pragma once

#include "engine/core/Math.h"

namespace eng {

// A box in world space: a centre, three orthonormal axes and the half extents along them
// (zero for a flat box).
struct OrientedBox {
    Vector3 center{0, 0, 0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};

    Vector3 ToLocal(const Vector3& worldPoint) const {
        const Vector3 p = worldPoint - center;
        return {glm::dot(p, axis[0]), glm::dot(p, axis[1]), glm::dot(p, axis[2])};
    }
    Vector3 DirectionToLocal(const Vector3& d) const {
        return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};
    }
    Vector3 ToWorld(const Vector3& local) const {
        return center + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
    }
    Vector3 DirectionToWorld(const Vector3& local) const {
        return axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
    }
};

}  // namespace eng
