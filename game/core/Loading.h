#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"

#include <memory>
#include <string>

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng
class GameManager;
class TextAsset;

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
    // Stops the bar and the star where they are and shows, in the player's language, that the
    // game could not be loaded.
    void ShowError();
    // The message shown; empty while loading goes well.
    std::string Message() const;

    // Label row of the message that the game could not be loaded.
    static constexpr int LOAD_ERROR_TEXT = 70;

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
    eng::Ref<eng::Text> _message;  // inactive until loading fails
    // The label table: the interface's own localization arrives with the main scene.
    std::shared_ptr<TextAsset> _labels;
};
