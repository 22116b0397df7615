#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace eng {

// Position, rotation and scale relative to the parent, and the object's place among its
// siblings. The hierarchy itself is owned by the game objects.
class Transform : public Component {
    ENG_TYPE(Transform)
public:
    Transform() = default;

    // Local space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return math::QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::EulerToQuat(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World space.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::QuatToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::EulerToQuat(degrees)); }
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }
    Vector3 forward() const { return TransformDirection({0, 0, 1}); }
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    // Hierarchy.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Bumped on every change of this transform or an ancestor; lets caches notice movement.
    std::uint64_t version() const;

    void Fields(FieldVisitor& v) override;

protected:
    // Subclasses that derive their local position from other state refresh it here.
    virtual void OnTransformChanged() {}
    void MarkDirty();

private:
    friend class GameObject;
    friend class World;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    // Beside the local values, so a write touches one cache line.
    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_{1.0f};
    mutable std::uint64_t version_ = 1;
};

}  // namespace eng
