#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>
#include <utility>
#include <vector>

namespace eng {

// Finds and calls event handlers (the I*Handler interfaces) on game objects. Only components
// that are enabled on active objects take events.
class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components()) {
            if (Live(c.get()) && dynamic_cast<H*>(c.get())) return true;
        }
        return false;
    }

    // The object itself or its nearest ancestor that handles H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g; g = g->parent()) {
            if (CanHandle<H>(g)) return g;
        }
        return nullptr;
    }

    // Calls fn(handler) on every H of the object; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!CanHandle<H>(go)) return false;
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->components()) {
            if (Live(c.get()) && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
        }
        for (const Ref<Component>& r : targets) {
            Component* c = r.get();
            if (!Live(c)) continue;
            try {
                fn(*dynamic_cast<H*>(c));
            } catch (const std::exception& e) {
                Log::Error("Exception in an event handler on '{}': {}", go->name(), e.what());
            } catch (...) {
                Log::Error("Exception in an event handler on '{}'", go->name());
            }
        }
        return true;
    }

    // Execute on the nearest object up from start that handles H; returns that object.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, std::forward<F>(fn));
        return target;
    }

private:
    static bool Live(const Component* c) {
        if (!c || c->IsDestroyed()) return false;
        if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
        return c->gameObject() && c->gameObject()->activeInHierarchy();
    }
};

}  // namespace eng
