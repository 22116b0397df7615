#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

// Keeps the diary's buttons (battle, next story, event story, doll house) standing in the
// diary's battle frame, wherever the camera and the screen's shape put it; without a shown
// frame they go back to their authored place.
class BattleFrameFollower {
public:
    // Remembers the authored place.
    void Init();
    void Follow();

    eng::Ref<eng::RectTransform> group;

private:
    eng::Vector2 home_{0, 0};
};
