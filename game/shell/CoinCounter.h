#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class AnimateText;

// The coin panel: the player's coins counted up on the home screen, and where coins fly to.
class CoinCounter {
public:
    // Shown with the count set at once.
    void Enable(bool isEnable);
    void SetActive(bool isActive);
    // Counts up to the player's coins.
    void Update();
    eng::Vector3 IconPos() const;

    eng::Ref<eng::GameObject> panel;
    eng::Ref<AnimateText> text;
    eng::Ref<eng::Transform> icon;
};
