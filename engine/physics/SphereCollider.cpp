/*
 * Keeps a ball's local center and radius usable and converts them to world space for the shared
 * sphere test. The setters refuse bad values and keep the old ones, while OnEnable replaces bad
 * ones already in the fields before the base class registers the collider. World values are worked
 * out again on each Cast, so moving or scaling the object needs no update call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void SphereCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) {
        // gameObject() is checked so that the warning also works for a collider without an object.
        Log::Warning("SphereCollider on '{}': ignored a non-finite center", gameObject() ? gameObject()->name() : "");
        return;
    }
    center_ = c;
}

void SphereCollider::SetRadius(float r) {
    if (!std::isfinite(r) || r < 0) {
        Log::Warning("SphereCollider on '{}': ignored radius {}", gameObject() ? gameObject()->name() : "", r);
        return;
    }
    radius_ = r;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_center", center_);
    v("_radius", radius_);
}

void SphereCollider::OnEnable() {
    if (!Finite(center_)) {
        Log::Warning("SphereCollider on '{}': _center is not finite; using (0, 0, 0)", gameObject()->name());
        center_ = {0, 0, 0};
    }
    if (!std::isfinite(radius_) || radius_ < 0) {
        Log::Warning("SphereCollider on '{}': _radius {} is not a length; using 0.5", gameObject()->name(), radius_);
        radius_ = 0.5f;
    }
    Collider::OnEnable();
}

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center_); }

float SphereCollider::worldRadius() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    // The absolute value makes mirrored axes count by size: radius 0.5 under scale (-3, 1, 2)
    // becomes 1.5.
    return radius_ * std::max({s.x, s.y, s.z});
}

std::optional<ShapeCast::Result> SphereCollider::Cast(const Vector3& origin, const Vector3& dir, float radius,
                                                      float maxDistance) const {
    return ShapeCast::SphereSphere(worldCenter(), worldRadius(), origin, dir, radius, maxDistance);
}

}  // namespace eng
