#pragma once

#include "app/ScreenPoint.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace services_test {

// Registers the asset, render and interface types and points the resources at the game's
// content; returns the content root that was set before, to put back afterwards.
inline std::filesystem::path UseGameContent() {
    eng::RegisterAssetTypes();
    eng::RegisterRenderTypes();
    eng::RegisterUiTypes();
    std::filesystem::path saved = eng::Resources::contentRoot();
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    return saved;
}

// Runs whole frames of `dt` until at least `seconds` have passed.
inline void StepFor(eng::Engine& engine, double seconds, double dt) {
    engine.RunFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)));
}

// A player's tap on the object at `path` through the engine's input, a frame for the press and
// one for the release; false when the object is missing or not on screen.
inline bool TapObject(eng::Engine& engine, const std::string& path) {
    eng::GameObject* go = eng::GameObject::Find(path);
    if (!go) return false;
    auto p = ScreenPoint::Of(*go);
    if (!p) return false;
    auto& input = engine.Service<eng::InputSystem>();
    input.InjectPointer({eng::PointerEvent::Down, *p});
    engine.Frame();
    input.InjectPointer({eng::PointerEvent::Up, *p});
    engine.Frame();
    return true;
}

}  // namespace services_test
