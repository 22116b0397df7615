/*
 * Builds the scene tree: each node owns its components and child nodes through unique_ptr and
 * points back up with a plain parent pointer. The lookups walk those lists in stored order, match
 * by dynamic_cast and pass over entries marked destroyed, which can still sit in the lists.
 * Downward searches also stop at inactive nodes unless told otherwise, while the upward one
 * ignores the active state. The Component templates at the end forward to the owning object and
 * stand here because they need the full GameObject type.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class World;

// A node of the scene: a name, an active flag, a layer, a transform, components and children.
// It owns its components and its children.
class GameObject final : public Object {
public:
    // Made in the active scene, under parent when one is given.
    template <class TransformT = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        // Only the transform's type is settled here; CreateWith takes it ready made, so the
        // building code need not be a template.
        return CreateWith(std::move(name), parent, std::make_unique<TransformT>());
    }
    static GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // The cast back to T relies on the other overload returning the very component it was
        // handed.
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Attaches a component; on an active object it wakes at once.
    Component* AddComponent(std::unique_ptr<Component> component);

    // T may be an interface, since dynamic_cast checks the real type; with several matches the one
    // earliest in components_ wins.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level of the recursion, so one inactive node hides its whole
        // subtree; called on an inactive object without includeInactive, the result is null even
        // if that object holds a T.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (child->IsDestroyed()) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, so its own T wins over a parent's.
        for (const GameObject* g = this; g; g = g->parent_) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Unfiltered, unlike the lookups: callers must test IsDestroyed on the entries themselves.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // The scene this object's root belongs to (World::kDontDestroyOnLoad for kept objects).
    int scene() const;

    // The first active object with this name; a path ("Main/Book") starts at a root.
    static GameObject* Find(std::string_view nameOrPath);

private:
    friend class World;
    friend class Transform;
    GameObject() = default;

    // One vector is passed down the whole recursion, giving the same depth-first order as
    // GetComponentInChildren without joining partial results.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) {
            if (!child->IsDestroyed()) child->CollectInChildren<T>(out, includeInactive);
        }
    }

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;  // meaningful on roots
    bool activeSelf_ = true;
    // Kept as a stored answer so reads need not climb the parents; a change to activeSelf_ or to
    // the parent chain must be carried into it.
    bool activeInHierarchy_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace eng
