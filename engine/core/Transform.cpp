/*
 * Each transform stores local values and caches its world matrix, which is rebuilt only when read.
 * Setters write the local values and mark the subtree dirty; a read climbs to the parents,
 * refreshes them first and then itself. That order keeps the rule the whole scheme rests on: below
 * a dirty transform, everything is dirty too. World-space setters convert their input through the
 * parent and end in the local setters, while changes of parent or sibling order go through World,
 * which moves the owning pointers.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
// One counter serves all transforms, so no two rebuilds get the same version number.
std::uint64_t g_transformVersion = 1;
}

void Transform::MarkDirty() {
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    if (GameObject* go = gameObject()) {
        for (const auto& child : go->children_) child->transform_->MarkDirty();
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Repeated multiplication lets a quaternion drift from unit length, and mat4_cast gives a pure
    // rotation only for a unit one.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. With position (5,0,0), no rotation
        // and scale 2, the local point (1,0,0) lands at (7,0,0).
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
        const Transform* p = parent();
        // The recursive call cleans every dirty ancestor before this flag is cleared, which is
        // what makes the early return in MarkDirty valid.
        localToWorld_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
        version_ = ++g_transformVersion;
    }
    return localToWorld_;
}

std::uint64_t Transform::version() const {
    // The number moves only on a rebuild, so a pending change is applied first; several writes
    // between two reads count as one.
    localToWorldMatrix();
    return version_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    const Transform* par = parent();
    // The target is a point, so w is 1 and the parent's translation counts. Under an unrotated
    // parent at (10,0,0) with scale 2, world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(par ? Vector3(par->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Multiplying the stored quaternions up the chain, rather than extracting a rotation from the
    // matrix, keeps scale out of the result.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* par = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    const Matrix4x4& m = localToWorldMatrix();
    const Quaternion inv = glm::inverse(rotation());
    // Undo the world rotation, then read the diagonal.
    const glm::mat3 rs = glm::mat3_cast(inv) * glm::mat3(m);
    return {rs[0][0], rs[1][1], rs[2][2]};
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// With w at 0 the translation column has no effect.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

// In local mode the delta is rotated but not scaled: (0,0,2) moves the object two world units
// along its forward axis, whatever its scale.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    const Quaternion r = math::EulerToQuat(euler);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent_ ? go->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go || go->IsDestroyed()) return;
    if (newParent == parent()) return;
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make '{}' a child of its own descendant '{}'", go->name(), newParent->gameObject()->name());
        return;
    }
    // The world pose has to be read before Reparent, since afterwards these calls would go through
    // the new parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    Engine::Current().world().Reparent(go, newParent ? newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        if (newParent) {
            const Vector3 ps = newParent->lossyScale();
            // A parent axis with zero scale gives 0 instead of infinity; otherwise a world scale
            // of 6 under a parent scale of 2 gives a local 3.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * wr);
            localPosition_ = Vector3(newParent->worldToLocalMatrix() * Vector4(wp, 1.0f));
        } else {
            localScale_ = ws;
            localRotation_ = wr;
            localPosition_ = wp;
        }
    }
    // MarkDirty returns at once on a dirty transform. The walk is needed even when the local
    // values were kept, because the new parent changes the world matrix of the whole subtree.
    dirty_ = false;  // force the walk below
    MarkDirty();
    OnTransformChanged();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    GameObject* go = gameObject();
    return go ? static_cast<int>(go->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* go = gameObject();
    if (!go || index < 0 || index >= static_cast<int>(go->children_.size())) {
        Log::Error("Transform child out of bounds: {} of {}", index, childCount());
        return nullptr;
    }
    return go->children_[static_cast<std::size_t>(index)]->transform_;
}

// For "arm/hand" the first pass looks for "arm" and leaves "hand", the second finds "hand" and
// leaves nothing. An empty path returns this transform. The first live child with a matching name
// is taken without backtracking, so a second "arm" is not tried if the first has no "hand".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : t->gameObject()->children_) {
            if (!child->IsDestroyed() && child->name() == name) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (!go) return 0;
    const auto& sibs = go->parent_ ? go->parent_->children_ : Engine::Current().world().roots();
    for (std::size_t i = 0; i < sibs.size(); ++i) {
        if (sibs[i].get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (GameObject* go = gameObject()) Engine::Current().world().MoveSibling(go, index);
    OnTransformChanged();
}

// MoveSibling clamps the index to the end of the list, so any number beyond the sibling count
// would do.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::Fields(FieldVisitor& v) {
    Vector3 euler = localEulerAngles();
    const Vector3 before = euler;
    v("position", localPosition_);
    v("rotation", euler);
    v("scale", localScale_);
    // The quaternion is rewritten only if the visitor changed the angles, so a visit that merely
    // reads does not pass it through Euler conversion and alter it.
    if (euler != before) localRotation_ = math::EulerToQuat(euler);
    // The visitor may have written position and scale in place, bypassing the setters, so the
    // subtree is always marked.
    dirty_ = false;
    MarkDirty();
}

}  // namespace eng
