/*
 * Drives one half of the split background by writing a single split value into its image's
 * material. Awake finds the image, the material and the rectangle that the other methods work on.
 * Two motions stay apart: a tween slides the rectangle into place for the pick, while Transition
 * moves the split value through a routine, one run at a time.
 */
#include "game/battle/BgSplit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleEffects.h"

#include <algorithm>

void BgSplit::Fields(eng::FieldVisitor& v) {
    v("_range", _range);
    v("_btnSelect", _btnSelect);
    v("_curve", _curve);
}

void BgSplit::Awake() {
    _image = GetComponent<eng::Image>();
    _rect = dynamic_cast<eng::RectTransform*>(transform());
    if (eng::Image* image = _image.get()) _material = image->material();
    if (!_material) eng::Log::Error("TW Error: BgSplit {} has no split material on its image", gameObject()->name());
}

void BgSplit::OnDisable() {
    if (eng::RectTransform* rect = _rect.get()) eng::Tweening::Kill(rect);
}

float BgSplit::Percent() const { return _material ? _material->GetFloatOr(battle_effects::PERCENT, MIDDLE) : MIDDLE; }

void BgSplit::SetPercent(float value) {
    if (_material) _material->SetFloat(battle_effects::PERCENT, value);
}

void BgSplit::ShowSelect(bool isShow) {
    if (eng::Button* button = _btnSelect.get()) button->gameObject()->SetActive(isShow);
}

void BgSplit::SetBackground(std::shared_ptr<eng::Sprite> sprite) {
    ShowSelect(false);
    if (eng::Image* image = _image.get()) image->SetSprite(std::move(sprite));
    SetPercent(MIDDLE);
    if (eng::RectTransform* rect = _rect.get()) {
        eng::Tweening::Kill(rect);
        // The half that is pushed out at 0 waits at y -1800 and the other one at y 1800, so the
        // two slide in from opposite sides.
        rect->SetAnchoredPosition({0, _range[0] == 0 ? -SLIDE_OFFSET : SLIDE_OFFSET});
    }
}

void BgSplit::ShowBgSlideIn() {
    eng::RectTransform* rect = _rect.get();
    if (!rect) return;
    // The completion goes through a Ref, so the button is shown only if the half still exists by
    // then.
    eng::Ref<BgSplit> self(this);
    eng::TweenAnchorPos(rect, eng::Vector2{0, 0}, SLIDE_TIME).SetEase(eng::Ease::InSine).OnComplete([self] {
        if (BgSplit* half = self.get()) half->ShowSelect(true);
    });
}

void BgSplit::MoveBg(bool isEnable) { Transition(isEnable ? _range[1] : _range[0], true); }

void BgSplit::SetupBattleBackground(std::shared_ptr<eng::Sprite> sprite) {
    // The pick is over: the half comes back as a background, without its select button.
    ShowSelect(false);
    if (eng::Image* image = _image.get()) image->SetSprite(std::move(sprite));
    if (eng::RectTransform* rect = _rect.get()) {
        eng::Tweening::Kill(rect);
        rect->SetAnchoredPosition({0, 0});
    }
    // At 1 the left half fills the screen, so the split sweeps from there to the middle and the
    // right half comes into view.
    SetPercent(1);
    Transition(MIDDLE, false);
}

void BgSplit::SetFullBG(bool isRight) { Transition(isRight ? 0.0f : 1.0f, false); }

void BgSplit::ResetBG() { Transition(MIDDLE, false); }

void BgSplit::Transition(float target, bool hideWhenDone) {
    StopRoutine(transition_);
    if (!gameObject()->activeInHierarchy()) {
        // A hidden half cannot run its transition; it simply takes its place.
        SetPercent(target);
        return;
    }
    transition_ = StartRoutine(TransitionRoutine(target, hideWhenDone));
}

eng::Routine BgSplit::TransitionRoutine(float target, bool hideWhenDone) {
    // Starting from the current value lets a transition that replaces a running one carry on
    // without a jump.
    const float start = Percent();
    float elapsed = 0;
    while (true) {
        co_await eng::NextFrame();
        elapsed += eng::Time::deltaTime();
        const float t = std::clamp(elapsed / TRANSITION_TIME, 0.0f, 1.0f);
        // Clamping the curve keeps the split between start and target: going from 1 to 0.5, an
        // eased 0.5 gives 0.75.
        const float a = std::clamp(_curve.Evaluate(t), 0.0f, 1.0f);
        SetPercent(start + (target - start) * a);
        if (t >= 1) break;
    }
    if (hideWhenDone) gameObject()->SetActive(false);
}
