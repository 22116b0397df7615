#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeCast.h"

#include <optional>
#include <vector>

namespace eng {

class Collider;

// The engine service that knows the enabled colliders (each registers in OnEnable and leaves in
// OnDisable) and answers the casts behind Physics.
class PhysicsWorld {
public:
    static PhysicsWorld& Current();

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    // In the order they were enabled.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Whether casts see trigger colliders (they do by default).
    bool queriesHitTriggers() const { return hitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { hitTriggers_ = hit; }

    // The nearest hit within maxDistance on a layer in layerMask; radius 0 casts a ray. Equal
    // distances go to the collider enabled first.
    bool Cast(const Ray& ray, float radius, float maxDistance, int layerMask, RaycastHit& hit) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> CastAll(const Ray& ray, float radius, float maxDistance, int layerMask) const;

    // The ray's direction made unit length, or nothing (and a log line) for a query that cannot
    // be answered: no direction, a non-finite origin, a negative or NaN length or radius.
    static std::optional<Vector3> CheckedDirection(const Ray& ray, float maxDistance, float radius);
    static void Fill(RaycastHit& hit, const ShapeCast::Result& r, Collider* collider);

private:
    bool Eligible(const Collider* c, int layerMask) const;
    std::vector<Collider*> colliders_;
    bool hitTriggers_ = true;
};

}  // namespace eng
