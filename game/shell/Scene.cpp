/*
 * Shows and hides a full screen with matching pairs of animations. Each show returns early while
 * _isAllowClick is false, then calls Reset to measure the frame and blank the screen before it
 * builds its own animation. Each hide ends in HideEnding, which runs the callback and destroys the
 * screen. The scale, fade and rotate animations share _sequence, so starting one stops the one
 * before; slides are separate tweens on the screen's transform. Completion handlers hold a Ref to
 * the screen and do nothing once it is gone.
 */
#include "game/shell/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

void SetImageAlpha(eng::Image* image, float alpha) {
    if (image) image->SetColor(image->color().WithAlpha(alpha));
}

}  // namespace

void Scene::Fields(eng::FieldVisitor& v) {
    v("_backGround", _backGround);
    v("_sceneContent", _sceneContent);
}

void Scene::OnDestroy() { _sequence.Kill(); }

// Offsets are measured from the resting place at the origin. For a frame of 1080 by 1920,
// LEFT_TO_RIGHT starts at (-1080, 0) and DOWN_TO_UP at (0, -1920).
eng::Vector2 Scene::EntryPosition(Configs::SLIDE_DIRECTION direction, float w, float h) {
    switch (direction) {
        case Configs::SLIDE_DIRECTION::LEFT_TO_RIGHT: return {-w, 0};
        case Configs::SLIDE_DIRECTION::RIGHT_TO_LEFT: return {w, 0};
        case Configs::SLIDE_DIRECTION::DOWN_TO_UP: return {0, -h};
        case Configs::SLIDE_DIRECTION::UP_TO_DOWN: return {0, h};
    }
    return {-w, 0};
}

eng::Vector2 Scene::ExitPosition(Configs::SLIDE_DIRECTION direction, float w, float h) {
    // The exit mirrors the entry, so the screen keeps moving the same way: one that came in from
    // (-1080, 0) leaves towards (1080, 0).
    return -EntryPosition(direction, w, h);
}

// The result refers to the _sequence member itself, so a later call replaces what an earlier
// caller still holds. Fetch it once per animation and build on it straight away.
eng::Sequence& Scene::NewSequence() {
    _sequence.Kill();
    _sequence = eng::Tweening::Sequence();
    _sequence.SetTarget(this);
    return _sequence;
}

void Scene::SetContentScale(float scale) {
    if (eng::CanvasGroup* content = _sceneContent.get()) content->transform()->SetLocalScale({scale, scale, scale});
}

// Leaves the backdrop transparent and the content both transparent and at scale 0. A show must
// therefore raise every one of these that it does not animate, or the screen stays invisible. It
// also replaces _sequence, so call it before adding any tweens.
void Scene::Reset() {
    NewSequence();
    if (auto* rect = dynamic_cast<eng::RectTransform*>(transform())) {
        const eng::Rect r = rect->rect();
        _frameWidth = r.width;
        _frameHeight = r.height;
    } else {
        eng::Log::Error("TW Error: screen '{}' has no interface rectangle; its slides start in place",
                        gameObject()->name());
        // With a zero frame the entry and exit points are both the origin, so a slide still runs
        // for its full time and completes, but without moving.
        _frameWidth = _frameHeight = 0;
    }
    SetColorBackGround(0.0f);
    if (eng::CanvasGroup* content = _sceneContent.get()) content->SetAlpha(0.0f);
    SetContentScale(0.0f);
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition({0, 0, 0});
}

void Scene::SetColorBackGround(float alpha) { SetImageAlpha(_backGround.get(), alpha); }

void Scene::HideEnding(const std::function<void()>& callback) {
    // The callback comes before the destruction, while the screen's object has not yet been handed
    // to Destroy here. An empty callback is skipped.
    if (callback) callback();
    _isAllowClick = true;
    DestroyScene();
}

void Scene::DestroyScene() {
    // Slides are not part of _sequence, so killing the sequence alone would leave them running on
    // a destroyed transform. The tweens on the content and backdrop are stopped the same way.
    eng::Tweening::Kill(transform());
    if (eng::CanvasGroup* content = _sceneContent.get()) {
        eng::Tweening::Kill(content->transform());
        eng::Tweening::Kill(content);
    }
    if (eng::Image* bg = _backGround.get()) eng::Tweening::Kill(bg);
    _sequence.Kill();
    eng::Destroy(gameObject());
}

void Scene::NormalShow() {
    if (!_isAllowClick) return;
    Reset();
    // Undoes the blank state that Reset has just set, so the screen appears at once.
    SetContentScale(1.0f);
    SetColorBackGround(1.0f);
    if (eng::CanvasGroup* content = _sceneContent.get()) content->SetAlpha(1.0f);
    _isAllowClick = true;
}

void Scene::NormalHide(std::function<void()> callback) { HideEnding(callback); }

void Scene::SlideShow(Configs::SLIDE_DIRECTION direction) {
    if (!_isAllowClick) return;
    Reset();
    SetColorBackGround(1.0f);
    SetContentScale(1.0f);
    if (eng::CanvasGroup* content = _sceneContent.get()) content->SetAlpha(1.0f);
    // The frame size is the one Reset has just measured, and Reset has also put the screen at the
    // origin, so the start offset has to be applied after it.
    const eng::Vector2 start = EntryPosition(direction, _frameWidth, _frameHeight);
    transform()->SetLocalPosition({start.x, start.y, 0});
    // Remembered for SlideHide, which works out its exit side from it.
    _currentDirection = direction;
    eng::Tweening::Kill(transform());
    eng::Ref<Scene> self(this);
    eng::TweenLocalMove(transform(), {0, 0, 0}, SLIDE_DURATION).SetEase(eng::Ease::OutCubic).OnComplete([self] {
        if (self) self->_isAllowClick = true;
    });
}

void Scene::SlideHide(std::function<void()> callback) {
    // Uses the direction of the last SlideShow and the frame measured by the last Reset. A screen
    // shown in another way leaves as LEFT_TO_RIGHT, the initial value; one that was never shown
    // has a zero frame and does not travel.
    const eng::Vector2 end = ExitPosition(_currentDirection, _frameWidth, _frameHeight);
    eng::Tweening::Kill(transform());
    eng::Ref<Scene> self(this);
    eng::TweenLocalMove(transform(), {end.x, end.y, 0}, SLIDE_DURATION)
        .SetEase(eng::Ease::OutCubic)
        .OnComplete([self, callback = std::move(callback)] {
            if (self) self->HideEnding(callback);
        });
}

void Scene::ScaleIn() {
    if (!_isAllowClick) return;
    _isAllowClick = false;
    Reset();
    SetContentScale(SCALE_MIN);
    eng::Sequence& seq = _sequence;
    // The interval gives the sequence its full length even without content or backdrop, so its
    // completion still comes and reopens the guard. The tweens inserted at 0 run side by side
    // within it.
    seq.AppendInterval(SCALE_DURATION);
    if (eng::CanvasGroup* content = _sceneContent.get()) {
        seq.Insert(0, eng::TweenScale(content->transform(), 1.0f, SCALE_DURATION).SetEase(eng::Ease::OutSine));
        seq.Insert(0, eng::TweenFade(content, 1.0f, SCALE_DURATION));
    }
    if (eng::Image* bg = _backGround.get()) seq.Insert(0, eng::TweenFade(bg, 1.0f, SCALE_DURATION));
    eng::Ref<Scene> self(this);
    seq.SetUpdate(true).OnComplete([self] {
        if (self) self->_isAllowClick = true;
    });
}

void Scene::ScaleOut(std::function<void()> callback) {
    eng::Sequence& seq = NewSequence();
    if (eng::CanvasGroup* content = _sceneContent.get()) {
        // Appended tweens run one after the other: the content swells to 1.3 in 0.3 seconds, then
        // shrinks to 0.01 in another 0.3. The interval in the other branch lasts the same 0.6
        // seconds.
        seq.Append(
            eng::TweenScale(content->transform(), SCALE_OUT_OVERSHOOT, SCALE_DURATION).SetEase(eng::Ease::InCubic));
        seq.Append(eng::TweenScale(content->transform(), SCALE_MIN, SCALE_DURATION).SetEase(eng::Ease::OutCubic));
    } else {
        seq.AppendInterval(2 * SCALE_DURATION);
    }
    eng::Ref<Scene> self(this);
    seq.OnComplete([self, callback = std::move(callback)] {
        if (self) self->HideEnding(callback);
    });
}

void Scene::FadeIn() {
    if (!_isAllowClick) return;
    _isAllowClick = false;
    Reset();
    // Only the opacity is animated here, so the scale of 0 left by Reset must be lifted first.
    SetContentScale(1.0f);
    eng::Sequence& seq = _sequence;
    seq.AppendInterval(FADE_DURATION);
    if (eng::Image* bg = _backGround.get()) seq.Insert(0, eng::TweenFade(bg, 1.0f, FADE_DURATION));
    if (eng::CanvasGroup* content = _sceneContent.get()) seq.Insert(0, eng::TweenFade(content, 1.0f, FADE_DURATION));
    eng::Ref<Scene> self(this);
    seq.SetUpdate(true).OnComplete([self] {
        if (self) self->_isAllowClick = true;
    });
}

void Scene::FadeOut(std::function<void()> callback) {
    // Reset is not called before a hide: it would set the opacity to 0 at once and leave nothing
    // to fade.
    eng::Sequence& seq = NewSequence();
    seq.AppendInterval(FADE_DURATION);
    if (eng::Image* bg = _backGround.get()) seq.Insert(0, eng::TweenFade(bg, 0.0f, FADE_DURATION));
    if (eng::CanvasGroup* content = _sceneContent.get()) seq.Insert(0, eng::TweenFade(content, 0.0f, FADE_DURATION));
    eng::Ref<Scene> self(this);
    seq.SetUpdate(true).OnComplete([self, callback = std::move(callback)] {
        if (self) self->HideEnding(callback);
    });
}

void Scene::RotateShow() {
    if (!_isAllowClick) return;
    // The guard stays closed until a hide: a spun-in screen is shown once.
    _isAllowClick = false;
    Reset();
    SetColorBackGround(1.0f);
    eng::Sequence& seq = _sequence;
    seq.AppendInterval(ROTATE_DURATION);
    if (eng::CanvasGroup* content = _sceneContent.get()) {
        content->SetAlpha(1.0f);
        // Starts from a tiny, upright content. The angle of -720 degrees is two whole turns, so
        // the content ends upright again, at full size after one second.
        content->transform()->SetLocalScale({SCALE_MIN, SCALE_MIN, SCALE_MIN});
        content->transform()->SetLocalEulerAngles({0, 0, 0});
        seq.Insert(0, eng::TweenLocalRotate(content->transform(), {0, 0, ROTATE_ANGLE}, ROTATE_DURATION,
                                            eng::RotateMode::FastBeyond360));
        seq.Insert(0, eng::TweenScale(content->transform(), 1.0f, ROTATE_DURATION));
    }
}

void Scene::RotateHide(std::function<void()> callback) {
    eng::Sequence& seq = NewSequence();
    // Keeps the hide going without content: the sequence still lasts one second and then reaches
    // HideEnding.
    seq.AppendInterval(ROTATE_DURATION);
    if (eng::CanvasGroup* content = _sceneContent.get()) {
        seq.Insert(0, eng::TweenLocalRotate(content->transform(), {0, 0, ROTATE_ANGLE}, ROTATE_DURATION,
                                            eng::RotateMode::FastBeyond360));
        seq.Insert(0, eng::TweenScale(content->transform(), SCALE_MIN, ROTATE_DURATION));
    }
    eng::Ref<Scene> self(this);
    seq.OnComplete([self, callback = std::move(callback)] {
        if (self) self->HideEnding(callback);
    });
}
