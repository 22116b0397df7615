#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace testsupport {

// Any live object of that name in the running engine's world, shown or hidden.
inline eng::GameObject* FindAny(const std::string& name) {
    eng::GameObject* found = nullptr;
    eng::Engine::Current().world().ForEachObject([&](eng::GameObject* go) {
        if (go->name() == name && !go->IsDestroyed()) found = go;
        return found == nullptr;
    });
    return found;
}

// Whether a shown text element reads exactly `text`.
inline bool AnyTextSays(const std::string& text) {
    bool found = false;
    eng::Engine::Current().world().ForEachObject([&](eng::GameObject* go) {
        const eng::Text* t = go->activeInHierarchy() ? go->GetComponent<eng::Text>() : nullptr;
        found = t && t->text() == text;
        return !found;
    });
    return found;
}

}  // namespace testsupport
