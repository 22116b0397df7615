#pragma once

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeLabel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <memory>

namespace eng {

// Instances of prefabs and copies of objects. The new root is named like its source plus
// "(Clone)". Each returns nullptr, having logged why, when nothing could be built; a tree is
// never left half made or half woken.
//
// Instantiate(GameObject* original, Transform* parent = nullptr) is declared in Engine.h: it
// copies the original's whole subtree and every component's fields. References inside the
// subtree point at the copy's own objects; references beyond it and assets stay as they were.
// Without a parent the copy is a root at the original's world position and rotation; under a
// parent it keeps the original's local values.

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
// World position and rotation, set before the instance wakes.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The instance root's T; when the root has none the instance is destroyed again.
template <class T>
T* InstantiateT(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr) {
    GameObject* go = Instantiate(prefab, parent);
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    Log::Error("Instantiate: the root of '{}' has no {}", prefab->path(), TypeLabelOf<T>());
    Destroy(go);
    return nullptr;
}

// A copy of the component's object; returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* InstantiateT(T* original, Transform* parent = nullptr) {
    if (!IsAlive(original) || !original->gameObject()) {
        Log::Error("Instantiate: the original {} is missing or destroyed", TypeLabelOf<T>());
        return nullptr;
    }
    const auto& mine = original->gameObject()->components();
    std::size_t index = 0;
    while (index < mine.size() && mine[index].get() != original) ++index;
    GameObject* copy = Instantiate(original->gameObject(), parent);
    if (!copy) return nullptr;
    // Destroyed components are not copied, so count only live ones before the original.
    std::size_t live = 0;
    for (std::size_t i = 0; i < index; ++i) live += !mine[i]->IsDestroyed();
    const auto& theirs = copy->components();
    return live < theirs.size() ? dynamic_cast<T*>(theirs[live].get()) : nullptr;
}

}  // namespace eng
