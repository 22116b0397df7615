/*
 * Holds the parts of components and behaviours that need the full GameObject and Engine types.
 * Enabling and routines are passed on to the current engine's world and routine scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

namespace detail {
Object* AsObject(GameObject* go) { return go; }

// Returns the first live match in component order; destroyed components can still be in the list
// and are skipped.
Component* FirstComponentWhere(GameObject* go, bool (*pred)(Component*)) {
    if (!go || go->IsDestroyed()) return nullptr;
    for (const auto& c : go->components()) {
        if (!c->IsDestroyed() && pred(c.get())) return c.get();
    }
    return nullptr;
}

// A game object is its own owner; a component gives the object it is attached to, which may be
// null.
GameObject* OwnerObjectOf(Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}
}  // namespace detail

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    // Without a current engine only the flag changes, and no one is notified.
    if (Engine* e = Engine::TryCurrent()) e->world().OnEnabledChanged(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // An empty handle comes back when the behaviour is not active in the world.
    if (!inWorld_) {
        Log::Warning("Routine couldn't be started because '{}' is inactive or disabled",
                     gameObject() ? gameObject()->name() : std::string("?"));
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (Engine* e = Engine::TryCurrent()) e->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (routineCount_ == 0) return;
    if (Engine* e = Engine::TryCurrent()) e->routines().StopAll(this);
}

}  // namespace eng
