#pragma once

#include "engine/core/Behaviour.h"

// Fits its canvas to the screen's shape: screens up to 1.7 times as tall as wide follow the
// height, taller ones the width.
class UIScaler : public eng::Behaviour {
    ENG_TYPE(UIScaler)
public:
    static constexpr float MAX_RATIO_FOLLOW_HEIGHT = 1.7f;

    // The width-or-height match for a screen of this many pixels.
    static float MatchFor(int width, int height);

protected:
    void Awake() override;
};
