/*
 * Puts a view into a hidden pose, then brings it in and out with tweens on its panel and mask.
 * OnShow and OnFadeIn are the entrances; the exits OnHide and OnFadeOut both go through PlayHide
 * to EndHide, which deactivates the object and runs the callback. isAllowClick_ is the gate they
 * share: it is down while an animation runs, and the entrances and OnClickHide do nothing until it
 * is up again. Enabling and disabling the object moves the shared popup flag and the pause, so the
 * object has to be active before an entrance is started.
 */
#include "game/shell/Popup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"
#include "game/shell/HomeScreenShared.h"
#include "game/shell/UIManager.h"

namespace {

using shell::PauseGame;

void SetAlpha(eng::Image* image, float alpha) {
    if (image) image->SetColor(image->color().WithAlpha(alpha));
}

}  // namespace

void Popup::Fields(eng::FieldVisitor& v) {
    v("_rectTransform", _rectTransform);
    v("_mask", _mask);
    v("_panel", _panel);
    v("_targetAlpha", _targetAlpha);
    v("_targetScale", _targetScale);
    v("_isPause", _isPause);
    v("_btnClose", _btnClose);
    v("IsSetting", IsSetting);
}

void Popup::OnEnable() {
    if (UIManager* ui = UIManager::Instance()) ui->IsShowPopup = true;
    if (_isPause) PauseGame(true);
}

void Popup::OnDisable() {
    // The connection notice keeps the flag up until it is closed itself, and a popup opened over
    // another one leaves it up for the one beneath.
    if (!eng::Engine::TryCurrent()) return;
    UIManager* ui = UIManager::Instance();
    if (ui && !ui->IsBlockConnection && !AnotherPopupActive()) ui->IsShowPopup = false;
}

// This popup is left out by pointer, so the answer does not depend on whether a popup in the
// middle of being disabled still counts as active.
bool Popup::AnotherPopupActive() const {
    for (const Popup* other : eng::FindObjectsOfType<Popup>()) {
        if (other != this && other->isActiveAndEnabled()) return true;
    }
    return false;
}

// Going through Press runs the listeners that derived views put on the button, such as RateView's
// own close handler. Without a close object or a button on it the key does nothing.
void Popup::OnBackKey() {
    eng::GameObject* close = _btnClose.get();
    eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr;
    if (button && button->IsInteractable()) button->Press();
}

// Undoes what the last closing left behind, including a close control hidden by OnClickHide.
// Running tweens are not stopped here, so the entrances call KillAnimations first; a live tween
// would write over the pose.
void Popup::Reset() {
    if (eng::GameObject* close = _btnClose.get()) close->SetActive(true);
    IsClickBack = false;

    SetAlpha(_mask.get(), 0.0f);
    if (eng::CanvasGroup* panel = _panel.get()) {
        panel->SetAlpha(0.0f);
        panel->transform()->SetLocalScale({0, 0, 0});
    }

    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition({0, 0, 0});
    // Anchors at 0 and 1 with zero offsets stretch the view over its whole parent. The view's own
    // transform serves when no rectangle was assigned.
    eng::RectTransform* rect = _rectTransform ? _rectTransform.get() : dynamic_cast<eng::RectTransform*>(transform());
    if (rect) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

// Scale tweens are found by the panel's transform and fades by the CanvasGroup, so both are
// killed. The hide sequence has the popup itself as its target and is therefore not touched.
void Popup::KillAnimations() {
    if (eng::CanvasGroup* panel = _panel.get()) {
        eng::Tweening::Kill(panel->transform());
        eng::Tweening::Kill(panel);
    }
    if (eng::Image* mask = _mask.get()) eng::Tweening::Kill(mask);
}

void Popup::OnShow() {
    // A request during an entrance or exit is dropped, not queued.
    if (!isAllowClick_) return;
    isAllowClick_ = false;
    KillAnimations();
    Reset();
    transform()->SetAsLastSibling();

    eng::Ref<Popup> self(this);
    if (eng::CanvasGroup* panel = _panel.get()) {
        // Only the scale animates here, so the alpha that Reset set to 0 goes straight to 1.
        panel->SetAlpha(1.0f);
        eng::TweenScale(panel->transform(), _targetScale, SHOW_DURATION)
            .SetEase(eng::Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([self] {
                // The reference is checked because the popup can be destroyed before the tween
                // ends.
                if (self) self->isAllowClick_ = true;
            });
    } else {
        eng::Log::Error("TW Error: popup '{}' has no panel; it shows without its animation", gameObject()->name());
        // With no panel there is no tween to open the gate at its end, so it opens at once.
        isAllowClick_ = true;
    }
    if (eng::Image* mask = _mask.get()) eng::TweenFade(mask, _targetAlpha, SHOW_DURATION).SetUpdate(true);
}

void Popup::OnFadeIn() {
    if (!isAllowClick_) return;
    isAllowClick_ = false;
    KillAnimations();
    Reset();

    eng::Ref<Popup> self(this);
    if (eng::CanvasGroup* panel = _panel.get()) {
        // The card starts at 1.5 times its size and settles to _targetScale while its alpha goes
        // from 0 to 1. Unlike OnShow, this entrance leaves the sibling order alone.
        panel->transform()->SetLocalScale({FADE_SCALE, FADE_SCALE, FADE_SCALE});
        eng::TweenScale(panel->transform(), _targetScale, FADE_IN_DURATION)
            .SetEase(eng::Ease::OutSine)
            .SetUpdate(true)
            .OnComplete([self] {
                if (self) self->isAllowClick_ = true;
            });
        eng::TweenFade(panel, 1.0f, FADE_IN_DURATION).SetUpdate(true);
    } else {
        eng::Log::Error("TW Error: popup '{}' has no panel; it shows without its animation", gameObject()->name());
        isAllowClick_ = true;
    }
    if (eng::Image* mask = _mask.get()) eng::TweenFade(mask, _targetAlpha, FADE_IN_DURATION).SetUpdate(true);
}

void Popup::OnClickHide(bool isFade) {
    if (!isAllowClick_) return;
    IsClickBack = true;
    GameManager* boot = GameManager::Instance();
    const bool dollHouseShown = boot && boot->IsShowDollHouse;
    if (IsSetting && !dollHouseShown) {
        if (eng::GameObject* close = _btnClose.get()) close->SetActive(false);
    }
    if (_isPause) PauseGame(false);
    Utils::Vibrate();
    if (isFade)
        OnFadeOut({});
    else
        OnHide({});
}

void Popup::OnHide(std::function<void()> callback) { PlayHide(false, std::move(callback)); }

void Popup::OnFadeOut(std::function<void()> callback) { PlayHide(true, std::move(callback)); }

// Does not look at the gate, so code can hide a popup that is still animating in.
void Popup::PlayHide(bool isFade, std::function<void()> callback) {
    isAllowClick_ = false;
    KillAnimations();
    eng::Ref<Popup> self(this);
    eng::Sequence seq = eng::Tweening::Sequence();
    // Keeps the sequence HIDE_DURATION long even with no panel and no mask, so the end still comes
    // and the callback runs. The tweens inserted at 0 play side by side within it.
    seq.AppendInterval(HIDE_DURATION);
    if (eng::CanvasGroup* panel = _panel.get()) {
        if (isFade) {
            seq.Insert(0, eng::TweenScale(panel->transform(), FADE_SCALE, HIDE_DURATION).SetEase(eng::Ease::OutSine));
            seq.Insert(0, eng::TweenFade(panel, 0.0f, HIDE_DURATION));
        } else {
            seq.Insert(0, eng::TweenScale(panel->transform(), 0.0f, HIDE_DURATION).SetEase(eng::Ease::InBack));
        }
    }
    if (eng::Image* mask = _mask.get()) seq.Insert(0, eng::TweenFade(mask, 0.0f, HIDE_DURATION));
    // No unpause after a fade: OnClickHide has done it before the fade began.
    seq.SetUpdate(true).SetTarget(this).OnComplete([self, isFade, callback = std::move(callback)] {
        if (self) self->EndHide(!isFade && self->_isPause, callback);
    });
}

void Popup::EndHide(bool unpause, const std::function<void()>& callback) {
    // The gate opens first, because the view is kept and must accept its next entrance. The
    // callback comes last, so one that opens another popup finds this one already inactive.
    isAllowClick_ = true;
    gameObject()->SetActive(false);
    if (unpause) PauseGame(false);
    if (callback) callback();
}
