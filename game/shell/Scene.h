#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/core/Configs.h"

#include <functional>

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

// Base of full-screen screens that slide, scale, fade or spin in and out and destroy themselves
// once hidden. Every hide calls its callback, reopens the show guard and destroys the screen.
class Scene : public eng::Behaviour {
    ENG_TYPE(Scene)
public:
    static constexpr float SLIDE_DURATION = 0.6f;
    static constexpr float SCALE_DURATION = 0.3f;
    static constexpr float SCALE_OUT_OVERSHOOT = 1.3f;
    static constexpr float SCALE_MIN = 0.01f;
    static constexpr float FADE_DURATION = 0.8f;
    static constexpr float ROTATE_DURATION = 1.0f;
    static constexpr float ROTATE_ANGLE = -720.0f;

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
    // The backdrop's opacity; its colour stays.
    void SetColorBackGround(float alpha);
    // Stops the screen's tweens and destroys it.
    void DestroyScene();

    bool IsAllowClick() const { return _isAllowClick; }
    Configs::SLIDE_DIRECTION CurrentDirection() const { return _currentDirection; }
    float FrameWidth() const { return _frameWidth; }
    float FrameHeight() const { return _frameHeight; }

    // Where a slide-in starts and where the matching slide-out ends, for a frame of w by h.
    static eng::Vector2 EntryPosition(Configs::SLIDE_DIRECTION direction, float w, float h);
    static eng::Vector2 ExitPosition(Configs::SLIDE_DIRECTION direction, float w, float h);

protected:
    void OnDestroy() override;

    eng::Ref<eng::Image> _backGround;
    eng::Ref<eng::CanvasGroup> _sceneContent;

private:
    // A fresh sequence in _sequence for an animation built now; the previous one stops.
    eng::Sequence& NewSequence();
    void HideEnding(const std::function<void()>& callback);
    void SetContentScale(float scale);

    bool _isAllowClick = true;
    Configs::SLIDE_DIRECTION _currentDirection = Configs::SLIDE_DIRECTION::LEFT_TO_RIGHT;
    eng::Sequence _sequence;
    float _frameWidth = 0;
    float _frameHeight = 0;
};
