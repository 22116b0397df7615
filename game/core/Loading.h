#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng
class GameManager;

// The loading screen: a bar that fills over the loading time and a spinning star sliding along
// it. When the bar is full it tells the boot object that loading is over.
class Loading : public eng::Behaviour {
    ENG_TYPE(Loading)
public:
    static constexpr float _endPos = 215.0f;
    static constexpr float LOADING_TIME = 10.0f;

    void Fields(eng::FieldVisitor& v) override;

    void StartLoading();
    // Stops the bar and the star where loading ends: full, and the star at the bar's end.
    void CloseLoad();

    float Duration() const { return _duration; }
    eng::Image* ProgressBar() const;
    eng::RectTransform* Star() const;

protected:
    void OnDisable() override;

private:
    void KillTweens();
    // The authored curve, or an ease-in-out one when none is authored.
    const eng::AnimationCurve& Curve();

    eng::Ref<eng::Image> _progressBar;
    eng::Ref<GameManager> _gameManager;
    eng::AnimationCurve _curve;
    eng::Ref<eng::RectTransform> _star;
    float _duration = 2.0f;
};
