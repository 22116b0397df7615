#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/core/Configs.h"
#include "game/shell/Scene.h"

#include <functional>

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace eng

// Base of every popup view: resets to the hidden pose, animates in and out on unscaled time,
// pauses the game while a pausing popup is active and keeps UIManager::IsShowPopup raised while
// any popup is active. Views stay loaded between launches.
class Popup : public eng::Behaviour {
    ENG_TYPE(Popup)
public:
    static constexpr float SHOW_DURATION = 0.4f;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr float HIDE_DURATION = 0.3f;
    static constexpr float FADE_SCALE = 1.5f;

    void Fields(eng::FieldVisitor& v) override;

    void Reset();
    virtual void OnShow();
    virtual void OnFadeIn();
    virtual void OnClickHide(bool isFade);
    void OnHide(std::function<void()> callback);
    void OnFadeOut(std::function<void()> callback);
    void ActiveMrec() {}
    // The back button (Escape) while this popup is on top: presses the close control when it
    // can be pressed, so the view closes exactly as a tap on it would.
    virtual void OnBackKey();

    bool IsAllowClick() const { return isAllowClick_; }
    bool IsClickBack = false;
    bool IsSetting = false;

    bool IsPause() const { return _isPause; }
    eng::GameObject* BtnClose() const { return _btnClose.get(); }
    // The dimming backdrop behind the card.
    const eng::Image* Mask() const { return _mask.get(); }
    // The card.
    const eng::CanvasGroup* Panel() const { return _panel.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Image> _mask;
    eng::Ref<eng::CanvasGroup> _panel;
    float _targetAlpha = 0.7f;
    float _targetScale = 1.f;
    bool _isPause = false;
    eng::Ref<eng::GameObject> _btnClose;

private:
    // Stops what animates the panel and the backdrop; a hide already under way still ends and
    // calls its callback.
    void KillAnimations();
    // Deactivates the view at the end of a hide, then runs the callback.
    // Shrinks (or, with isFade, grows and fades) the panel away, then ends the hide.
    void PlayHide(bool isFade, std::function<void()> callback);
    void EndHide(bool unpause, const std::function<void()>& callback);
    // Whether a popup other than this one is still open.
    bool AnotherPopupActive() const;

    bool isAllowClick_ = true;
};
