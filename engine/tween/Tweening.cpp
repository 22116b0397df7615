/*
 * Passes each static call on to the current engine's TweenManager, looked up again on every call,
 * so nothing here holds state between calls. DelayedCall alone has logic: it checks its callback
 * and chains settings onto an empty tween.
 */
#include "engine/tween/Tweening.h"

#include "engine/core/Log.h"

namespace eng {

Sequence Tweening::Sequence() { return TweenManager::Current().CreateSequence(); }

int Tweening::Kill(Object* target, bool complete) { return TweenManager::Current().Kill(target, complete); }
int Tweening::Kill(std::string_view id, bool complete) { return TweenManager::Current().Kill(id, complete); }
int Tweening::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
int Tweening::Complete(Object* target) { return TweenManager::Current().Complete(target); }
int Tweening::Pause(Object* target) { return TweenManager::Current().Pause(target); }
int Tweening::Play(Object* target) { return TweenManager::Current().Play(target); }

bool Tweening::IsTweening(Object* target, bool alsoCheckIfIsPlaying) {
    return TweenManager::Current().IsTweening(target, alsoCheckIfIsPlaying);
}

bool Tweening::IsTweening(std::string_view id, bool alsoCheckIfIsPlaying) {
    return TweenManager::Current().IsTweening(id, alsoCheckIfIsPlaying);
}

int Tweening::TotalPlayingTweens() { return TweenManager::Current().TotalPlayingTweens(); }
int Tweening::TotalActiveTweens() { return TweenManager::Current().TotalActiveTweens(); }

Tween Tweening::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // Calling an empty std::function throws std::bad_function_call, so it is turned away before a
    // tween is made, and the caller gets a default Tween. The test must also come before the
    // std::move below, which gives fn away.
    if (!fn) {
        Log::Warning("DelayedCall: the callback is empty");
        return {};
    }
    Tween t = TweenManager::Current().CreateEmpty(delay);
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnStepComplete(std::move(fn));
    return t;
}

}  // namespace eng
