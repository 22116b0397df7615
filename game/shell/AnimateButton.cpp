#include "game/shell/AnimateButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void AnimateButton::Awake() {
    // The resting scale is taken from x and later applied to all three axes; it must be read
    // before OnEnable resets to it.
    _scale = transform()->localScale().x;
    _button = GetComponent<eng::Button>();
}

void AnimateButton::OnEnable() { ResetState(); }

void AnimateButton::OnDisable() {
    // This can cut RepeatGuard off during its wait, so ResetState has to lift the block itself.
    StopAllRoutines();
    ResetState();
}

void AnimateButton::ResetState() {
    _enable = true;
    if (_button) _button->SetInteractable(true);
    eng::Tweening::Kill(transform());
    transform()->SetLocalScale(eng::Vector3(_scale, _scale, _scale));
}

// A resting scale of 1 goes to 0.8 in 0.05 s and back in 0.15 s.
void AnimateButton::ScaleIn() { Press(_scale - SCALE_STEP); }

void AnimateButton::ScaleOut() { Press(_scale + SCALE_STEP); }

void AnimateButton::Press(float target) {
    if (!_enable || !isActiveAndEnabled()) return;
    StartRoutine(RepeatGuard());
    eng::Tweening::Kill(transform());
    eng::Tweening::Sequence()
        .Append(eng::TweenScale(transform(), target, PRESS_DURATION).SetEase(eng::Ease::OutSine))
        .Append(eng::TweenScale(transform(), _scale, RELEASE_DURATION).SetEase(eng::Ease::InSine))
        .SetUpdate(true)
        .SetTarget(transform());
}

eng::Routine AnimateButton::RepeatGuard() {
    _enable = false;
    if (_button) _button->SetInteractable(false);
    // Waits in real time, so a paused game clock cannot keep the button blocked.
    co_await eng::WaitForSecondsRealtime(_spamDuration);
    _enable = true;
    if (_button) _button->SetInteractable(true);
}

void AnimateButton::OnPointerDown(eng::PointerEventData&) {
    if (_button && !_button->IsInteractable()) return;
    switch (_pressAnimation) {
        case PressAnimation::ScaleIn: ScaleIn(); break;
        case PressAnimation::ScaleOut: ScaleOut(); break;
        case PressAnimation::None: break;
    }
}
