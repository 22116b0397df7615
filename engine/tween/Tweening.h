#pragma once

#include "engine/tween/FunctionAccess.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/ValuePlugin.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

class Object;

// The tween library's entry points, acting on the current engine's TweenManager.
class Tweening {
public:
    // An empty sequence, to fill with Append/Join/Insert before the next frame.
    static eng::Sequence Sequence();

    // Any value through a getter and a setter; the value type is what the getter returns
    // (float, double, int, Vector2, Vector3, Vector4 or Color):
    //   Tweening::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.5f);
    // The tween has no target until SetTarget is called.
    template <class Getter, class Setter, class V = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires TweenableValue<V> && std::invocable<Setter&, V>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<V> endValue, float duration) {
        using Access = detail::FunctionAccess<V, Getter, Setter>;
        return TweenManager::Current().Create<detail::ValuePlugin<V, Access>>(
            duration, nullptr, Access{std::move(getter), std::move(setter)}, endValue);
    }

    // Kills every tween and sequence whose target is `target` (a tween inside a sequence stops
    // animating; the sequence goes on). complete: each jumps to its end first, calling
    // OnComplete; otherwise OnComplete is not called. Returns how many were killed.
    static int Kill(Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(Object* target);
    static int Pause(Object* target);
    static int Play(Object* target);
    // A live, unfinished tween of target exists (and is playing, with alsoCheckIfIsPlaying).
    static bool IsTweening(Object* target, bool alsoCheckIfIsPlaying = false);
    static bool IsTweening(std::string_view id, bool alsoCheckIfIsPlaying = false);
    // Tweens and sequences (not counting those inside sequences) that are playing.
    static int TotalPlayingTweens();
    static int TotalActiveTweens();

    // Calls fn after delay seconds (game time, or real time with ignoreTimeScale). The
    // call runs as the tween's OnStepComplete, so OnComplete stays free.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
};

}  // namespace eng
