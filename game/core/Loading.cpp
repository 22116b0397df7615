/*
 * Runs the loading screen on a fixed timer of tweens, not on measured progress. StartLoading sets
 * the bar, the star's slide and its spin going, and the end of the bar's tween calls DoneLoading
 * on the game manager. CloseLoad and ShowError both kill the tweens first and then set the final
 * look, and disabling the component kills them as well.
 */
#include "game/core/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/localization/TextAsset.h"

#include <string_view>

namespace {
constexpr float kSpinAngle = -180.0f;
constexpr float kSpinTime = 1.0f;
}  // namespace

void Loading::Fields(eng::FieldVisitor& v) {
    v("_progressBar", _progressBar);
    v("_gameManager", _gameManager);
    v("_curve", _curve);
    v("_star", _star);
    v("_duration", _duration);
    v("_message", _message);
    v("_labels", _labels);
}

eng::Image* Loading::ProgressBar() const { return _progressBar.get(); }
eng::RectTransform* Loading::Star() const { return _star.get(); }

const eng::AnimationCurve& Loading::Curve() {
    // Two keys at the same time also count as no span. The replacement is stored, so the error is
    // logged once and later calls get the same curve.
    if (_curve.length() < 2 || _curve.duration() <= 0) {
        eng::Log::Error("TW Error: the loading curve has no span; easing in and out instead");
        _curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    }
    return _curve;
}

void Loading::StartLoading() {
    // Overwrites whatever duration the field held, so the bar and the slide take the same time.
    _duration = LOADING_TIME;
    const eng::AnimationCurve& curve = Curve();
    if (eng::RectTransform* star = _star.get()) {
        eng::TweenAnchorPosX(star, _endPos, LOADING_TIME).SetEase(curve);
        // Each loop goes on from the angle the last one reached: at -180 degrees a second, 10
        // seconds of loading make -1800 degrees, or five turns. It has no end of its own and runs
        // until KillTweens.
        eng::TweenLocalRotate(star, {0, 0, kSpinAngle}, kSpinTime, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Incremental);
    } else {
        eng::Log::Error("TW Error: the loading screen has no star");
    }
    // The callback runs seconds later, so it holds a handle that turns empty if this screen is
    // destroyed, instead of a bare pointer.
    eng::Ref<Loading> self(this);
    const auto done = [self] {
        if (!self) return;
        GameManager* boot = self->_gameManager.get();
        // The manager set on the component comes first; the search is for a screen where it is
        // unset or gone.
        if (!boot) boot = GameManager::Instance();
        if (boot) boot->DoneLoading();
    };
    if (eng::Image* bar = _progressBar.get()) {
        eng::TweenFillAmount(bar, 1.0f, _duration).SetEase(curve).OnComplete(done);
    } else {
        // Without a bar the loading time still runs out.
        eng::Log::Error("TW Error: the loading screen has no progress bar");
        // A delayed call has no bar or star to belong to; with this object as its target,
        // KillTweens can find it.
        eng::Tweening::DelayedCall(_duration, done).SetTarget(this);
    }
}

void Loading::KillTweens() {
    // Nothing is running once the engine's tweens are gone (the engine is shutting down).
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine || !engine->FindService<eng::TweenManager>()) return;
    if (eng::Image* bar = _progressBar.get()) eng::Tweening::Kill(bar);
    if (eng::RectTransform* star = _star.get()) eng::Tweening::Kill(star);
    eng::Tweening::Kill(this);
}

void Loading::CloseLoad() {
    // Must come first, or a tween still running could overwrite the end values set below.
    KillTweens();
    if (eng::Image* bar = _progressBar.get()) bar->SetFillAmount(1.0f);
    if (eng::RectTransform* star = _star.get()) star->SetLocalPosition({_endPos, 0, 0});
}

void Loading::ShowError() {
    KillTweens();
    eng::Text* message = _message.get();
    if (!message) {
        eng::Log::Error("TW Error: the loading screen has no message text");
        return;
    }
    // English when the table or its row cannot be read: the player still learns what happened.
    std::string text = "The game could not be loaded. Please restart or update it.";
    if (_labels) {
        const Localization::LanguageList table = Localization::ParseTable(_labels->text(), _labels->path());
        // The row exists only if the table is longer than its index: row 70 needs at least 71
        // rows.
        if (LOAD_ERROR_TEXT < static_cast<int>(table.languageData.size())) {
            const auto& row = table.languageData[LOAD_ERROR_TEXT].stringData;
            if (const std::string* s = Localization::ForLanguage(row, UserData::LanguageId()); s && !s->empty())
                text = *s;
        }
    } else {
        eng::Log::Error("TW Error: the loading screen has no label table; its message is in English");
    }
    message->SetText(std::move(text));
    // The text is set before the object is shown, so it never appears with its old content.
    message->gameObject()->SetActive(true);
}

std::string Loading::Message() const {
    const eng::Text* message = _message.get();
    // Checks the whole hierarchy, so a message under an inactive parent also counts as not shown.
    return message && message->gameObject()->activeInHierarchy() ? message->text() : std::string();
}

void Loading::OnDisable() { KillTweens(); }
