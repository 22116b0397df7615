#pragma once

#include "engine/tween/SequencePlace.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {

// A timeline of tweens, intervals and callbacks, made with Tweening::Sequence(). The tweens
// put in it belong to it: they stop playing on their own and die with it. A sequence is
// built before it starts playing (the frame after it is made); once it has started, or once
// it sits inside another sequence, it can no longer be changed.
//
// Its own time runs linear unless SetEase is called (each tween keeps its own ease). It can
// loop (Restart and Incremental both start over; Yoyo plays backwards), be delayed, nested in
// another sequence, and controlled like any tween. Callbacks placed in it run when playback
// passes their time going forward.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end.
    Sequence& Append(const Tween& tween);
    // At the start, moving everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    // At the start time of the last tween, interval or callback added.
    Sequence& Join(const Tween& tween);
    // At atTime seconds; may lengthen the sequence.
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);

    // The options of Tween, returning the sequence.
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetEase(Ease ease, float overshoot) { return Self(Tween::SetEase(ease, overshoot)); }
    Sequence& SetEase(Ease ease, float amplitude, float period) {
        return Self(Tween::SetEase(ease, amplitude, period));
    }
    Sequence& SetEase(const AnimationCurve& curve) { return Self(Tween::SetEase(curve)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
    Sequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    Sequence& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
    Sequence& SetTarget(Object* target) { return Self(Tween::SetTarget(target)); }
    Sequence& SetId(std::string_view id) { return Self(Tween::SetId(id)); }
    Sequence& SetId(int id) { return Self(Tween::SetId(id)); }
    Sequence& OnStart(std::function<void()> fn) { return Self(Tween::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
    Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

private:
    friend class TweenManager;
    Sequence(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
        : Tween(manager, index, generation) {}
    Sequence& Self(Tween&) { return *this; }
    Sequence& AddTween(const Tween& tween, detail::SequencePlace where, float atTime, const char* what);
    Sequence& AddCallback(std::function<void()> fn, detail::SequencePlace where, float atTime, const char* what);
};

}  // namespace eng
