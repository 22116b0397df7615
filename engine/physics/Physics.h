#pragma once

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace eng {

// Casts against the current engine's enabled colliders. A layer mask has bit n set for layer n.
// Casts that start inside a collider (or, for a sphere, touching one) hit it at distance 0.
// With no engine running nothing is hit.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;

    // The nearest hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);

    // A ball of the radius swept along the ray; distance is how far its centre travelled.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kAllLayers);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                                 int layerMask = kAllLayers);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace eng
