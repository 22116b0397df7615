/*
 * Null-tolerant helpers for showing objects and moving the camera, so callers need no checks of
 * their own.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/CameraController.h"

#include <functional>

// Small steps the story stages all take.
namespace story_stage {

inline void SetShown(eng::GameObject* go, bool isShown) {
    if (go) go->SetActive(isShown);
}

// Switches the component's whole game object; an empty reference is ignored.
template <class T>
void SetShown(const eng::Ref<T>& component, bool isShown) {
    if (T* c = component.get()) c->gameObject()->SetActive(isShown);
}

// Without a camera controller the action is dropped, not run, so nothing essential should wait on
// it.
inline void MoveCamera(const eng::Vector3& position, float delay = 0.0f, std::function<void()> action = {}) {
    if (CameraController* cameras = CameraController::Instance())
        cameras->MoveCamera(position, delay, false, std::move(action));
    else
        eng::Log::Error("TW Error: no camera controller to move the camera");
}

}  // namespace story_stage
