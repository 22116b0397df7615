#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Transform;

// What a cast hit. The pointers are the hit collider's own and live as long as it does: keep a
// Ref if the hit is needed past the current call.
struct RaycastHit {
    Vector3 point{0, 0, 0};   // on the collider's surface
    Vector3 normal{0, 0, 0};  // the surface normal there, pointing back toward the caster
    float distance = 0;       // along the ray: to the point (ray cast) or to the sphere's centre (sphere cast)
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace eng
