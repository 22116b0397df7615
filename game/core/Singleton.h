#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

// The game's one-instance base. A deriving component is reached anywhere through T::Instance(),
// found lazily among the loaded scenes and cached while it lives.
template <class T>
class Singleton : public eng::Behaviour {
public:
    static T* Instance() {
        if (T* cached = instance.get()) return cached;
        instance = eng::Engine::TryCurrent() ? eng::FindObjectOfType<T>() : nullptr;
        return instance.get();
    }
    // Whether the cached instance is present and alive; never searches.
    static bool Exists() { return static_cast<bool>(instance); }
    static void Reset() { instance.reset(); }

    virtual void SetValid(bool isValid) { IsValid = isValid; }

    static inline eng::Ref<T> instance;
    static inline bool IsValid = false;

protected:
    // The base creation step: cache the first T in the scene and mark the class valid. A
    // deriving class that defines its own Awake replaces this step.
    void Awake() override {
        instance = eng::FindObjectOfType<T>();
        SetValid(true);
    }
    // The base destruction step: invalid, and every routine of the object stops.
    void OnDestroy() override {
        IsValid = false;
        StopAllRoutines();
    }
};
