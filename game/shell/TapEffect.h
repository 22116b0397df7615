#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace eng {
class Camera;
class Prefab;
class Transform;
}  // namespace eng

// The effect a short tap leaves where it landed; a held touch leaves none.
class TapEffect {
public:
    static constexpr float HOLD_THRESHOLD = 0.2f;

    // Once a frame: measures the hold and, on a short tap's release, spawns the effect under `parent`.
    void Update(eng::Transform* parent);
    // Time the current touch has been held, in seconds.
    float HoldCount() const { return holdCount_; }

    std::shared_ptr<eng::Prefab> effect;
    // Used when the camera rig has no interface camera.
    eng::Ref<eng::Camera> cam;

private:
    void Spawn(eng::Transform* parent, eng::Vector3 screenPos);

    bool isHold_ = false;
    float holdCount_ = 0.0f;
};
