/*
 * Translates the chained building calls of a timeline into calls on the TweenManager. The tween
 * and callback methods reduce to a place, a time and the public method's name, and go through
 * AddTween or AddCallback; the intervals call the manager directly. The code here only looks up
 * the handle's record and hands it on, so the placing itself is up to the manager.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace eng {

using Place = detail::SequencePlace;

// Only Insert and InsertCallback carry a time from the caller; the other places pass 0.
Sequence& Sequence::Append(const Tween& tween) { return AddTween(tween, Place::Append, 0, "Append"); }
Sequence& Sequence::Prepend(const Tween& tween) { return AddTween(tween, Place::Prepend, 0, "Prepend"); }
Sequence& Sequence::Join(const Tween& tween) { return AddTween(tween, Place::Join, 0, "Join"); }
Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    return AddTween(tween, Place::Insert, atTime, "Insert");
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return AddCallback(std::move(fn), Place::Append, 0, "AppendCallback");
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    return AddCallback(std::move(fn), Place::Prepend, 0, "PrependCallback");
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    return AddCallback(std::move(fn), Place::Insert, atTime, "InsertCallback");
}
Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    return AddCallback(std::move(fn), Place::Join, 0, "JoinCallback");
}

Sequence& Sequence::AppendInterval(float seconds) {
    // With no record, or one that is not a sequence, nothing is added and the chain simply goes
    // on.
    if (detail::TweenState* r = Record(); r && r->isSequence)
        Manager()->AddInterval(*r, seconds, false, "AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::TweenState* r = Record(); r && r->isSequence)
        Manager()->AddInterval(*r, seconds, true, "PrependInterval");
    return *this;
}

Sequence& Sequence::AddTween(const Tween& tween, Place where, float atTime, const char* what) {
    if (detail::TweenState* r = Record(); r && r->isSequence) {
        Manager()->AddTween(*r, tween, where, atTime, what);
    }
    return *this;
}

Sequence& Sequence::AddCallback(std::function<void()> fn, Place where, float atTime, const char* what) {
    if (detail::TweenState* r = Record(); r && r->isSequence) {
        Manager()->AddCallback(*r, std::move(fn), where, atTime, what);
    }
    return *this;
}

}  // namespace eng
