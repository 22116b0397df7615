/*
 * Forwards the static entry points to the TweenManager that is current at the time of each call,
 * so no state is kept here. DelayedCall is the exception that adds logic, building a timer from an
 * empty tween.
 */
#include "engine/tween/DOTween.h"

#include "engine/core/Log.h"

namespace eng {

// The return type is the eng::Sequence class; the member of the same name hides it only after the
// DOTween:: qualifier.
Sequence DOTween::Sequence() { return TweenManager::Current().CreateSequence(); }

int DOTween::Kill(Object* target, bool complete) { return TweenManager::Current().Kill(target, complete); }
int DOTween::Kill(std::string_view id, bool complete) { return TweenManager::Current().Kill(id, complete); }
int DOTween::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
int DOTween::Complete(Object* target) { return TweenManager::Current().Complete(target); }
int DOTween::Pause(Object* target) { return TweenManager::Current().Pause(target); }
int DOTween::Play(Object* target) { return TweenManager::Current().Play(target); }

bool DOTween::IsTweening(Object* target, bool alsoCheckIfIsPlaying) {
    return TweenManager::Current().IsTweening(target, alsoCheckIfIsPlaying);
}

bool DOTween::IsTweening(std::string_view id, bool alsoCheckIfIsPlaying) {
    return TweenManager::Current().IsTweening(id, alsoCheckIfIsPlaying);
}

int DOTween::TotalPlayingTweens() { return TweenManager::Current().TotalPlayingTweens(); }
int DOTween::TotalActiveTweens() { return TweenManager::Current().TotalActiveTweens(); }

Tween DOTween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // Calling an empty std::function throws, so it is refused now, with an inactive handle, rather
    // than when the delay ends.
    if (!fn) {
        Log::Warning("DelayedCall: the callback is empty");
        return {};
    }
    Tween t = TweenManager::Current().CreateEmpty(delay);
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnStepComplete(std::move(fn));
    return t;
}

}  // namespace eng
