/*
 * Fades a pointer by writing one opacity value to its materials each frame. A hint starts with
 * SetupTutHand, which stops earlier fades and leaves the pointer active but invisible; FadeIn and
 * FadeOut then run as routines, and disabling the object stops them.
 */
#include "game/shell/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweening.h"

#include <algorithm>

namespace {
constexpr const char* OPACITY = "_Opacity";
}

void TutorialHand::SetupTutHand(eng::Vector3 position) {
    StopAllRoutines();
    transform()->SetPosition(position);
    gameObject()->SetActive(true);
    SetOpacity(0);
}

// Activating the object does not help when a parent is hidden, hence the second check. On false no
// routine starts, and the caller's callback is not called.
bool TutorialHand::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (isActiveAndEnabled()) return true;
    eng::Log::Error("TW Error: the tutorial hand '{}' cannot show under a hidden parent", gameObject()->name());
    return false;
}

void TutorialHand::FadeIn(std::function<void()> callback) {
    if (Show()) StartRoutine(FadeInRoutine(std::move(callback)));
}

void TutorialHand::FadeOut(float delay, std::function<void()> callback) {
    if (Show()) StartRoutine(FadeOutRoutine(delay, std::move(callback)));
}

eng::Routine TutorialHand::FadeInRoutine(std::function<void()> callback) {
    SetOpacity(0);
    double elapsed = 0;
    for (;;) {
        // The first frame already counts: at 60 frames per second it gives 0.0167 / 0.25, about
        // 0.07, and the fade takes about 15 frames.
        elapsed += eng::Time::deltaTime();
        const float opacity = static_cast<float>(std::min(elapsed / FADE_IN_DURATION, 1.0));
        SetOpacity(opacity);
        if (opacity >= 1) break;
        co_await eng::NextFrame();
    }
    if (callback) callback();
}

eng::Routine TutorialHand::FadeOutRoutine(float delay, std::function<void()> callback) {
    co_await eng::WaitForSeconds(delay);
    co_await eng::NextFrame();
    double elapsed = 0;
    for (;;) {
        elapsed += eng::Time::deltaTime();
        // Clamped so that a long frame cannot push the opacity below 0; 0.25 seconds in, p is 0.5.
        const float p = static_cast<float>(std::min(elapsed / FADE_OUT_DURATION, 1.0));
        SetOpacity(1 - p);
        if (p >= 1) break;
        co_await eng::NextFrame();
    }
    // Hidden before the callback, so a callback that starts the next hint keeps it.
    gameObject()->SetActive(false);
    // Keep this free of any wait after the hide: hiding runs OnDisable, which stops this object's
    // routines.
    if (callback) callback();
}

void TutorialHand::OnDisable() {
    StopAllRoutines();
    eng::Tweening::Kill(transform());
    eng::Tweening::Kill(this);
}

void TutorialHand::SetOpacity(float opacity) {
    for (const auto& m : _handMaterial) {
        if (m) m->SetFloat(OPACITY, opacity);
    }
}

float TutorialHand::Opacity() const {
    // The first non-null material speaks for the rest, since SetOpacity writes the same value to
    // each.
    for (const auto& m : _handMaterial) {
        if (m) return m->GetFloatOr(OPACITY, 0);
    }
    return 0;
}
