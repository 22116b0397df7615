#pragma once

#include "engine/core/Object.h"

#include <string_view>

namespace eng {

class GameObject;
class Transform;
class FieldVisitor;

// Declares the name a component or record is known by in content.
#define ENG_TYPE(Name)                                               \
public:                                                              \
    static constexpr std::string_view kTypeName = #Name;             \
    std::string_view TypeName() const override { return kTypeName; } \
                                                                     \
private:

// Something attached to a game object. Plain components get Awake and OnDestroy; behaviours
// (Behaviour.h) get the whole lifecycle.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // The component's editor fields, read from and written to content.
    virtual void Fields(FieldVisitor&) {}
    virtual std::string_view TypeName() const { return "Component"; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

}  // namespace eng
