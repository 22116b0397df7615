#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/tween/Sequence.h"
#include "game/core/Configs.h"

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

    bool IsAllowClick() const { return isAllowClick_; }
    bool IsClickBack = false;
    bool IsSetting = false;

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
    bool isAllowClick_ = true;
};

// Base of full-screen screens that slide, scale, fade or spin in and out and destroy themselves
// once hidden.
class Scene : public eng::Behaviour {
    ENG_TYPE(Scene)
public:
    static constexpr float SLIDE_DURATION = 0.6f;

    void Fields(eng::FieldVisitor& v) override;

    void Reset();
    void NormalShow();
    void NormalHide(std::function<void()> callback);
    void SlideShow(Configs::SLIDE_DIRECTION direction);
    void SlideHide(std::function<void()> callback);
    void ScaleIn();
    void ScaleOut(std::function<void()> callback);
    void FadeIn();
    void FadeOut(std::function<void()> callback);
    void RotateShow();
    void RotateHide(std::function<void()> callback);
    void SetColorBackGround(float alpha);
    void DestroyScene();

    bool IsAllowClick() const { return _isAllowClick; }
    Configs::SLIDE_DIRECTION CurrentDirection() const { return _currentDirection; }

protected:
    eng::Ref<eng::Image> _backGround;
    eng::Ref<eng::CanvasGroup> _sceneContent;

private:
    void HideEnding(const std::function<void()>& callback);

    bool _isAllowClick = true;
    Configs::SLIDE_DIRECTION _currentDirection = Configs::SLIDE_DIRECTION::LEFT_TO_RIGHT;
    eng::Sequence _sequence;
    float _frameWidth = 0;
    float _frameHeight = 0;
};
