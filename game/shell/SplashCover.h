#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class CanvasGroup;
}

// The full-screen cover that hides scene changes and interstitials. The banner and the medium
// rectangle step aside while it is up.
class SplashCover {
public:
    // Fades in (isEnable) or out over `time` seconds of unscaled time, then calls callBack. A second
    // call stops a running fade; its callback never runs. `owner` gone, a finished fade-out leaves
    // the cover as it is.
    void Show(eng::Object* owner, bool isEnable, std::function<void()> callBack, float time);
    bool IsShown() const { return shown_; }

    eng::Ref<eng::CanvasGroup> cover;

private:
    eng::Tween fade_;
    bool shown_ = false;
};
