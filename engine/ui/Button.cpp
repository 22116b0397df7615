/*
 * Turns pointer events into clicks and press feedback. The down, up, enter and exit handlers
 * record flags, and state() works out the current look from them on demand; Update compares that
 * look's tint with the one being faded to and moves the graphic's tint along. Scale feedback is
 * applied straight from the pointer events instead. OnDisable drops the flags and undoes the
 * feedback, so a later OnEnable starts afresh.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
std::string NameOf(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }
}  // namespace

bool Button::IsInteractable() const {
    if (IsDestroyed() || !isActiveAndEnabled() || !interactable_) return false;
    return CanvasGroup::Combined(gameObject()).interactable;
}

void Button::Press() {
    if (!IsInteractable()) {
        Log::Info("Button '{}' is not interactable; the click is ignored", NameOf(this));
        return;
    }
    onClick_.Invoke();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

void Button::SetColors(const Color& normal, const Color& highlighted, const Color& pressed, const Color& disabled) {
    normal_ = normal;
    highlighted_ = highlighted;
    pressed_ = pressed;
    disabled_ = disabled;
}

void Button::SetFadeDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Button '{}': fade duration {} is not usable; keeping {}", NameOf(this), seconds, fadeDuration_);
        return;
    }
    fadeDuration_ = seconds;
}

void Button::SetPressedScale(float s) {
    if (!std::isfinite(s) || s <= 0) {
        Log::Warning("Button '{}': pressed scale {} is not usable; keeping {}", NameOf(this), s, pressedScale_);
        return;
    }
    pressedScale_ = s;
}

Button::State Button::state() const {
    // The order is a priority: disabled hides a press, and a press hides the hover. The flags stay
    // set meanwhile, so a button made interactable again while still hovered goes back to its
    // highlighted look.
    if (!IsInteractable()) return State::Disabled;
    if (held_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Button::TargetTint() const {
    switch (state()) {
        case State::Disabled: return disabled_;
        case State::Pressed: return pressed_;
        case State::Highlighted: return highlighted_;
        case State::Normal: break;
    }
    return normal_;
}

// scaled_ lets the rest scale be saved once per press. Without it a second press event would take
// the shrunk scale for the rest scale: 2 becomes 1.9 at 0.95, then 1.805, and release would go
// back to 1.9.
void Button::ApplyScale(bool pressed) {
    Transform* t = transform();
    if (!t) return;
    if (pressed && !scaled_) {
        restScale_ = t->localScale();
        t->SetLocalScale(restScale_ * pressedScale_);
        scaled_ = true;
    } else if (!pressed && scaled_) {
        t->SetLocalScale(restScale_);
        scaled_ = false;
    }
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    held_ = true;
    if (transition_ == Transition::Scale) ApplyScale(true);
}

void Button::OnPointerUp(PointerEventData&) {
    held_ = false;
    // Runs whatever the transition or interactability is now, since either may have changed while
    // the button was held; with no press scale applied it does nothing.
    ApplyScale(false);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) { hovered_ = true; }

void Button::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Button::OnEnable() {
    tintStarted_ = false;
    Update();
}

void Button::OnDisable() {
    held_ = false;
    hovered_ = false;
    ApplyScale(false);
    if (Graphic* g = targetGraphic(); g && transition_ == Transition::ColorTint) g->SetTint(Color::White());
    tintStarted_ = false;
}

void Button::Update() {
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color target = TargetTint();
    if (!tintStarted_) {
        // First frame: no fade.
        tintStarted_ = true;
        tintFrom_ = tintTo_ = target;
        tintElapsed_ = fadeDuration_;
        g->SetTint(target);
        return;
    }
    // Starting from the tint on show keeps a fade that is reversed halfway from jumping.
    if (target != tintTo_) {
        tintFrom_ = g->tint();
        tintTo_ = target;
        tintElapsed_ = 0;
    }
    tintElapsed_ += Time::unscaledDeltaTime();
    // With a fade of 0.1 and 0.025 elapsed, t is 0.25. A zero duration skips the division and goes
    // straight to the target.
    const float t = fadeDuration_ > 0 ? std::min(1.0f, tintElapsed_ / fadeDuration_) : 1.0f;
    g->SetTint(Color::Lerp(tintFrom_, tintTo_, t));
}

void Button::Fields(FieldVisitor& v) {
    v("_interactable", interactable_);
    v("_transition", transition_);
    v("_targetGraphic", targetGraphic_);
    v("_normalColor", normal_);
    v("_highlightedColor", highlighted_);
    v("_pressedColor", pressed_);
    v("_disabledColor", disabled_);
    // The visitor gets a copy, so a value it changes still passes through the setter's range
    // check.
    float fade = fadeDuration_;
    v("_fadeDuration", fade);
    if (fade != fadeDuration_) SetFadeDuration(fade);
    float scale = pressedScale_;
    v("_pressedScale", scale);
    if (scale != pressedScale_) SetPressedScale(scale);
}

}  // namespace eng
