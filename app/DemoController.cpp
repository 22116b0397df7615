/*
 * Keeps a press count in step between a field, a stored preference and a text on screen, and
 * animates a star beside it. Start restores the count and subscribes Spin to the button; OnDestroy
 * takes back the subscription and the star's tweens.
 */
#include "app/DemoController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void DemoController::Fields(eng::FieldVisitor& v) {
    v("_star", _star);
    v("_button", _button);
    v("_counter", _counter);
    v("_audio", _audio);
    v("_popClip", _popClip);
    v("_bobHeight", _bobHeight);
}

void DemoController::Start() {
    spins_ = eng::Prefs::GetInt("demo_spins", 0);
    if (_counter) _counter->SetText(fmt::format("{0}", spins_));
    if (eng::Transform* star = _star.get()) {
        eng::TweenLocalMoveY(star, star->localPosition().y + _bobHeight, 1.2f)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (_button) listener_ = _button->onClick().AddListener([this] { Spin(); });
}

void DemoController::OnDestroy() {
    // The listener captures `this`, so it must not outlive this object. A zero id means Start
    // registered nothing.
    if (_button && listener_) _button->onClick().RemoveListener(listener_);
    if (_star) eng::Tweening::Kill(_star.get());
}

void DemoController::Spin() {
    ++spins_;
    eng::Prefs::SetInt("demo_spins", spins_);
    if (_counter) _counter->SetText(fmt::format("{0}", spins_));
    if (eng::Transform* star = _star.get()) {
        const eng::Vector3 e = star->localEulerAngles();
        // The target lies a full turn ahead, from 30 to 390 degrees for example, so the star ends
        // at the angle it started from.
        eng::TweenRotate(star, {e.x, e.y, e.z + 360.0f}, 0.6f, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::OutBack);
    }
    if (_audio && _popClip) _audio->PlayOneShot(_popClip);
}
