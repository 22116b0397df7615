#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A ball in the object's local space; its world radius follows the largest axis of the scale.
class SphereCollider : public Collider {
    ENG_TYPE(SphereCollider)
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    Vector3 worldCenter() const;
    float worldRadius() const;

    std::optional<ShapeCast::Result> Cast(const Vector3& origin, const Vector3& dir, float radius,
                                          float maxDistance) const override;
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace eng
