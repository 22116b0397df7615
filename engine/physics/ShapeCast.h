#pragma once

#include "engine/core/Math.h"
#include "engine/physics/OrientedBox.h"

#include <optional>

namespace eng {

// Exact ray and swept-sphere tests against boxes and spheres, in world space. The direction is
// unit length; hits lie in [0, maxDistance]. A cast that starts inside (or, for a sphere,
// touching) the shape hits at distance 0, with the normal against the direction.
class ShapeCast {
public:
    struct Result {
        float distance = 0;
        Vector3 point{0, 0, 0};  // on the shape's surface (the caster's own point when it starts inside)
        Vector3 normal{0, 0, 0};
    };

    static std::optional<Result> RayBox(const OrientedBox& box, const Vector3& origin, const Vector3& dir,
                                        float maxDistance);
    // The box grown by the radius with rounded edges and corners, walked by the sphere's centre:
    // flat faces first, then the edges as capsules.
    static std::optional<Result> SphereBox(const OrientedBox& box, const Vector3& origin, const Vector3& dir,
                                           float radius, float maxDistance);
    static std::optional<Result> SphereSphere(const Vector3& center, float sphereRadius, const Vector3& origin,
                                              const Vector3& dir, float radius, float maxDistance);

    // Entry distance of a ray into a ball or a capsule; 0 when the origin is inside.
    static std::optional<float> RayBall(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius);
    static std::optional<float> RayCapsule(const Vector3& origin, const Vector3& dir, const Vector3& a,
                                           const Vector3& b, float radius);
};

}  // namespace eng
