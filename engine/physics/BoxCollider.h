#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/OrientedBox.h"

namespace eng {

// A box in the object's local space (centre and size, scaled and turned with the transform).
// A size of zero on an axis makes a flat box, as sprite objects often use. Under a parent that
// is scaled unevenly, a turned child is sheared; its casts then use the nearest true box.
class BoxCollider : public Collider {
    ENG_TYPE(BoxCollider)
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    // Negative sizes count by their magnitude.
    void SetSize(const Vector3& s);

    OrientedBox worldBox() const;

    std::optional<ShapeCast::Result> Cast(const Vector3& origin, const Vector3& dir, float radius,
                                          float maxDistance) const override;
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
    mutable bool warnedShear_ = false;
};

}  // namespace eng
