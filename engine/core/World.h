#pragma once

#include "engine/core/GameObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// Owns the root objects of every loaded scene and runs the object lifecycle.
class World {
public:
    static constexpr int kDontDestroyOnLoad = -1;

    World();
    ~World();
    // Frees every object without callbacks (engine shutdown).
    void Clear();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent, std::unique_ptr<Transform> transform);
    void Destroy(Object* object);
    void Destroy(Object* object, double delaySeconds, double now);
    void DontDestroyOnLoad(GameObject* go);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    // Destroys every root of a scene.
    void DestroyScene(int handle);

    // Visits live objects depth first, roots in order; stop by returning false.
    void ForEachObject(const std::function<bool(GameObject*)>& fn) const;

    // Frame passes.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed(double now);

    std::size_t behaviourCount() const { return updaters_.size() - holes_; }

    // Lifecycle plumbing used by GameObject and Behaviour.
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Behaviour* b);
    void OnComponentAdded(Component* c);
    void Reparent(GameObject* go, GameObject* newParent);
    void MoveSibling(GameObject* go, int index);

private:
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnterWorld(Behaviour* b);
    void LeaveWorld(Behaviour* b);
    void WakeComponent(Component* c);
    void DestroyTree(GameObject* go);
    void DestroyComponent(Component* c);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> updaters_;
    std::size_t holes_ = 0;
    std::vector<Ref<Behaviour>> starts_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct Delayed {
        Ref<Object> target;
        double due;
    };
    std::vector<Delayed> delayed_;
    int activeScene_ = 0;
};

}  // namespace eng
