#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>

namespace TallowindSDK {

// The kit's one-instance base: made on demand in an object named after the class, and none for
// the rest of the run once that instance has been destroyed.
template <class T>
class TW_Singleton : public eng::Behaviour {
public:
    static T* Instance() {
        eng::Engine* engine = eng::Engine::TryCurrent();
        if (_isQuit && engine && engine->id() != quitEngine_) _isQuit = false;  // a new run
        if (_isQuit) return nullptr;
        if (T* cached = instance.get()) return cached;
        if (!engine) return nullptr;
        instance = eng::FindObjectOfType<T>();
        if (!instance) {
            eng::GameObject* go = eng::GameObject::Create(std::string(T::kTypeName));
            instance = go->AddComponent<T>();
        }
        return instance.get();
    }
    static bool Exists() { return static_cast<bool>(instance); }
    static void Reset() { instance.reset(); }

    static inline eng::Ref<T> instance;
    static inline bool _isQuit = false;

protected:
    void OnDestroy() override {
        _isQuit = true;
        if (eng::Engine* e = eng::Engine::TryCurrent()) quitEngine_ = e->id();
    }

private:
    static inline std::uint64_t quitEngine_ = 0;
};

}  // namespace TallowindSDK
