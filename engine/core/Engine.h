#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace eng {

class FrameProfile;

// The frame passes other engine modules plug into.
enum class FramePhase { Input, Tweens, Render, EndOfFrame, Count };

// One running game: its world, clock, routines and scenes. Frame order:
// input -> main-thread queue -> Start/Update -> routines -> tweens -> LateUpdate ->
// end-of-frame routines -> rendering -> deferred destruction -> scene switch.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    void Frame();
    void RunFrames(int n);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void RunFor(double seconds);

    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    SceneSystem& scenes() { return scenes_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Clock& clock() { return *clock_; }
    double startRealTime() const { return startReal_; }

    using Hook = std::function<void()>;
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // One instance of T per engine, made on first use and destroyed with the engine, before
    // its world. Engine modules (tweens, rendering, audio) keep their state here.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto p = std::make_shared<T>();
            T& ref = *p;
            services_.emplace(std::type_index(typeid(T)), std::move(p));
            serviceOrder_.push_back(std::type_index(typeid(T)));
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Different for every engine made in this process (tests make many).
    std::uint64_t id() const { return id_; }

    // Times each frame's phases into the profile (not owned; null detaches).
    void SetProfile(FrameProfile* profile) { profile_ = profile; }

    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    void RunHooks(FramePhase phase);
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    World world_;
    RoutineScheduler routines_;  // destroyed before the world: frames may refer into it
    SceneSystem scenes_;
    struct HookEntry {
        int id;
        FramePhase phase;
        std::shared_ptr<Hook> fn;
    };
    std::vector<HookEntry> hooks_;
    int nextHook_ = 1;
    double startReal_ = 0;
    bool quit_ = false;
    FrameProfile* profile_ = nullptr;
    std::uint64_t id_ = 0;
    Engine* previous_ = nullptr;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
};

// Game-code entry points, acting on the current engine.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
void Destroy(Object* object);
void Destroy(Object* object, float delaySeconds);
inline void Destroy(const Ref<GameObject>& r) { Destroy(r.get()); }
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().world().ForEachObject([&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return true;
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().world().ForEachObject([&](GameObject* go) {
        if (includeInactive || go->activeInHierarchy()) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
        return true;
    });
    return out;
}

}  // namespace eng
