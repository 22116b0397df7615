#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {

class Object;
class TweenManager;
namespace detail {
struct TweenRecord;
struct TweenState;
}  // namespace detail

// A handle to a tween or a sequence: cheap to copy, and once the tween is gone it stays a
// valid handle that reads inactive and ignores every call. Options chain:
//   TweenMove(t, {0, 4, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
// Defaults: ease kDefaultEase (OutQuad), no delay, one loop, game time, killed when complete.
class Tween {
public:
    Tween() = default;

    // --- Options -------------------------------------------------------------------------
    Tween& SetEase(Ease ease);
    // Back eases: overshoot (default 1.70158). Elastic eases: amplitude (default 1).
    Tween& SetEase(Ease ease, float overshoot);
    // Elastic eases: amplitude and period.
    Tween& SetEase(Ease ease, float amplitude, float period);
    // The curve, read from time 0 to its last key's time, maps progress to eased progress.
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts (before it reads its start value).
    Tween& SetDelay(float seconds);
    // loops: how many cycles, -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: unscaled time, so it runs while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Plays backwards: jumps to the end value now and tweens back to the current value.
    Tween& From(bool relative = false);
    // Starts from this value (jumping to it now) instead of the current one. relative: the value
    // is an offset from the current one.
    Tween& From(float value, bool relative = false) { return From(TweenValue(value), relative); }
    Tween& From(double value, bool relative = false) { return From(TweenValue(value), relative); }
    Tween& From(int value, bool relative = false) { return From(TweenValue(value), relative); }
    Tween& From(const Vector2& value, bool relative = false) { return From(TweenValue(value), relative); }
    Tween& From(const Vector3& value, bool relative = false) { return From(TweenValue(value), relative); }
    Tween& From(const Color& value, bool relative = false) { return From(TweenValue(value), relative); }
    // false: the tween stays after completing (Restart, Rewind, Goto work) until killed.
    Tween& SetAutoKill(bool autoKill);
    // What Tweening::Kill(target) matches; a destroyed target ends the tween. Shortcuts such as
    // TweenMove set it to the object they animate.
    Tween& SetTarget(Object* target);
    Tween& SetId(std::string_view id);
    Tween& SetId(int id);

    // --- Callbacks (one of each; setting one replaces it) --------------------------------
    // After the delay, before the first change.
    Tween& OnStart(std::function<void()> fn);
    // Every time the tween moves.
    Tween& OnUpdate(std::function<void()> fn);
    // At the end of each loop cycle.
    Tween& OnStepComplete(std::function<void()> fn);
    // When the last cycle ends. Not called when the tween is killed first.
    Tween& OnComplete(std::function<void()> fn);
    // When the tween dies for any reason (killed, completed with auto-kill, target destroyed).
    Tween& OnKill(std::function<void()> fn);

    // --- Control ---------------------------------------------------------------------------
    void Play();
    void Pause();
    void TogglePause();
    // From the start (and its delay, with includeDelay), playing.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind();
    // complete: jump to the end first (OnComplete is called); otherwise no OnComplete.
    void Kill(bool complete = false);
    // To the end at once, calling what the rest of the run would call. An endless tween ends
    // its current cycle.
    void Complete();
    // To `position` seconds (after the delay, loops counted); paused unless andPlay.
    void Goto(float position, bool andPlay = false);

    // --- State -----------------------------------------------------------------------------
    // Alive: not killed.
    bool IsActive() const;
    // Alive, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay; includeLoops = false: within the current cycle.
    float Elapsed(bool includeLoops = true) const;
    // One cycle, or every cycle (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    // For routines: co_await tween.WaitForCompletion(); resumes once the tween has completed or
    // died, in the routine pass of the following frame (routines run before tweens).
    WaitUntil WaitForCompletion() const;
    // Resumes once the tween is dead.
    WaitUntil WaitForKill() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* Manager() const;
    detail::TweenState* Record() const;
    Tween& From(const TweenValue& value, bool relative);
    Tween& SetCallback(std::function<void()> detail::TweenRecord::*callback, std::function<void()> fn);

private:
    friend class TweenManager;
    friend class Sequence;
    std::uint32_t manager_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
