/*
 * Keeps a box in local space and turns it into a world-space oriented box for casting. Finiteness
 * is checked both in the setters and on enabling, because the field visitor is handed the members
 * directly and bypasses the setters. Each cast rebuilds the world box from the transform, so no
 * stored box has to be refreshed when the object moves.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace eng {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kTiny = 1e-12f;
constexpr float kShearTolerance = 1e-3f;

}  // namespace

// A rejected value leaves the previous center in place.
void BoxCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) {
        Log::Warning("BoxCollider on '{}': ignored a non-finite center", gameObject() ? gameObject()->name() : "");
        return;
    }
    center_ = c;
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!Finite(s)) {
        Log::Warning("BoxCollider on '{}': ignored a non-finite size", gameObject() ? gameObject()->name() : "");
        return;
    }
    size_ = s;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_center", center_);
    v("_size", size_);
}

void BoxCollider::OnEnable() {
    // Content may have written anything into the fields.
    if (!Finite(center_)) {
        Log::Warning("BoxCollider on '{}': _center is not finite; using (0, 0, 0)", gameObject()->name());
        center_ = {0, 0, 0};
    }
    if (!Finite(size_)) {
        Log::Warning("BoxCollider on '{}': _size is not finite; using (1, 1, 1)", gameObject()->name());
        size_ = {1, 1, 1};
    }
    // Runs after the repairs, so the collider is listed only once its box is finite.
    Collider::OnEnable();
}

OrientedBox BoxCollider::worldBox() const {
    OrientedBox box;
    const Transform* t = transform();
    const Matrix4x4& m = t->localToWorldMatrix();
    box.center = Vector3(m * Vector4(center_, 1.0f));

    const Quaternion rotation = t->rotation();
    Vector3 u[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(m[i]);
        const float length = glm::length(column);
        // The column's length is the scale on this axis: length 2 with size -3 gives 2 * 3 * 0.5 =
        // 3.
        box.halfExtents[i] = length * std::abs(size_[i]) * 0.5f;
        Vector3 unit{0, 0, 0};
        unit[i] = 1;
        // A column scaled to almost nothing has no usable direction, so the transform's rotation
        // supplies the axis instead.
        u[i] = length > kTiny ? column / length : rotation * unit;
    }
    const bool sheared = std::abs(glm::dot(u[0], u[1])) > kShearTolerance ||
                         std::abs(glm::dot(u[0], u[2])) > kShearTolerance ||
                         std::abs(glm::dot(u[1], u[2])) > kShearTolerance;
    if (sheared && !warnedShear_) {
        warnedShear_ = true;
        Log::Warning("BoxCollider on '{}' is sheared by an unevenly scaled parent; casts use the nearest box",
                     gameObject()->name());
    }
    // Gram-Schmidt keeps the frame orthonormal (it only changes a sheared or degenerate one).
    u[0] = glm::normalize(u[0]);
    u[1] = u[1] - u[0] * glm::dot(u[0], u[1]);
    // The first two axes were parallel, so take some perpendicular. X is the helper unless u[0]
    // lies close to it, where that cross product would shrink toward zero.
    if (glm::length(u[1]) <= kTiny)
        u[1] = glm::abs(u[0].x) < 0.9f ? glm::cross(u[0], Vector3(1, 0, 0)) : glm::cross(u[0], Vector3(0, 1, 0));
    u[1] = glm::normalize(u[1]);
    const Vector3 third = glm::cross(u[0], u[1]);
    // The cross product leaves only the sign open. It follows the original column, so a mirroring
    // scale keeps its handedness.
    u[2] = glm::dot(third, u[2]) < 0 ? -third : third;
    for (int i = 0; i < 3; ++i) box.axis[i] = u[i];
    return box;
}

std::optional<ShapeCast::Result> BoxCollider::Cast(const Vector3& origin, const Vector3& dir, float radius,
                                                   float maxDistance) const {
    const OrientedBox box = worldBox();
    return radius > 0 ? ShapeCast::SphereBox(box, origin, dir, radius, maxDistance)
                      : ShapeCast::RayBox(box, origin, dir, maxDistance);
}

}  // namespace eng
