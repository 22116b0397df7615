/*
 * Turns calls on a Tween handle into work on the tween behind it. A handle holds three numbers and
 * no pointer, so each call looks the tween up again, and a dead one makes the call do nothing or
 * read as zero or false. Simple settings are written straight into the state, while anything that
 * moves or ends the tween goes to the manager. Calls that would upset a parent sequence's timing
 * are refused for nested tweens. The curve, id and callbacks live in the record, with flags in the
 * state that say whether to look there.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace eng {

using detail::TweenState;

TweenManager* Tween::Manager() const { return manager_ ? TweenManager::Find(manager_) : nullptr; }

// A killed tween keeps its slot until it is released, so the killed test makes its handles read
// inactive at once, even inside its own OnKill.
TweenState* Tween::Record() const {
    TweenManager* m = Manager();
    TweenState* s = m ? m->Get(index_, generation_) : nullptr;
    return s && !s->killed ? s : nullptr;
}

namespace {

bool Nested(const TweenState& r, const char* what) {
    if (!r.nested) return false;
    Log::Warning("{}: a tween inside a sequence is run by its sequence", what);
    return true;
}

// The enum may hold any integer after a cast, so the range is tested before the value is stored.
bool ValidEase(Ease ease) {
    const int i = static_cast<int>(ease);
    if (i >= 0 && i < kEaseCount) return true;
    Log::Warning("SetEase: {} is not an ease; keeping the current one", i);
    return false;
}

}  // namespace

// --- Options ---------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, DefaultOvershoot(ease), kDefaultElasticPeriod); }

Tween& Tween::SetEase(Ease ease, float overshoot) { return SetEase(ease, overshoot, kDefaultElasticPeriod); }

// The other ease overloads end here. Overshoot and amplitude share one field, which the chosen
// ease interprets. Nothing changes if the ease is invalid, and picking an ease drops a curve set
// earlier.
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    TweenState* r = Record();
    if (!r || !ValidEase(ease)) return *this;
    if (!std::isfinite(amplitude) || !std::isfinite(period)) {
        Log::Warning("SetEase: overshoot {} and period {} are not valid; using the defaults", amplitude, period);
        amplitude = DefaultOvershoot(ease);
        period = kDefaultElasticPeriod;
    }
    r->ease = ease;
    r->overshoot = amplitude;
    r->period = period;
    r->curve = false;
    Manager()->RecordOf(*r).curve.reset();
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    TweenState* r = Record();
    if (!r) return *this;
    if (curve.length() == 0) {
        Log::Warning("SetEase: the curve has no keys; keeping the current ease");
        return *this;
    }
    // The tween keeps its own copy, so the caller may change or destroy the curve afterwards.
    Manager()->RecordOf(*r).curve = std::make_shared<const AnimationCurve>(curve);
    r->curve = true;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenState* r = Record();
    if (!r || Nested(*r, "SetDelay")) return *this;
    // Elapsed time counts from before the delay, so changing the delay midway would shift the
    // position of a tween already under way.
    if (r->startFired || r->elapsed > 0) {
        Log::Warning("SetDelay: the tween has already started");
        return *this;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("SetDelay: {} seconds is not valid; using 0", seconds);
        seconds = 0;
    }
    r->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenState* r = Record();
    if (!r || Nested(*r, "SetLoops")) return *this;
    const int t = static_cast<int>(type);
    if (t < 0 || t > static_cast<int>(LoopType::Incremental)) {
        Log::Warning("SetLoops: {} is not a loop type; using Restart", t);
        type = LoopType::Restart;
    }
    // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
    r->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
    r->loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenState* r = Record()) r->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenState* r = Record();
    if (!r) return *this;
    // The flag is read during setup, so setting it afterwards would have no effect.
    if (r->setupDone) {
        Log::Warning("SetRelative: the tween has already read its start value");
        return *this;
    }
    r->relative = relative;
    return *this;
}

Tween& Tween::From(bool relative) {
    if (TweenState* r = Record()) Manager()->DoFrom(*r, nullptr, relative);
    return *this;
}

Tween& Tween::From(const TweenValue& value, bool relative) {
    if (TweenState* r = Record()) Manager()->DoFrom(*r, &value, relative);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenState* r = Record()) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenState* r = Record()) Manager()->DoSetTarget(*r, target);
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (TweenState* r = Record()) Manager()->RecordOf(*r).id.assign(id);
    return *this;
}

// A number is stored as its decimal text, so SetId(7) and SetId("7") name the same id.
Tween& Tween::SetId(int id) { return SetId(std::string_view(std::to_string(id))); }

Tween& Tween::OnStart(std::function<void()> fn) { return SetCallback(&detail::TweenRecord::onStart, std::move(fn)); }

Tween& Tween::OnUpdate(std::function<void()> fn) { return SetCallback(&detail::TweenRecord::onUpdate, std::move(fn)); }

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    return SetCallback(&detail::TweenRecord::onStepComplete, std::move(fn));
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    return SetCallback(&detail::TweenRecord::onComplete, std::move(fn));
}

Tween& Tween::OnKill(std::function<void()> fn) { return SetCallback(&detail::TweenRecord::onKill, std::move(fn)); }

Tween& Tween::SetCallback(std::function<void()> detail::TweenRecord::*callback, std::function<void()> fn) {
    if (TweenState* r = Record()) {
        // Lets the manager skip the record for tweens without callbacks. It stays set if the
        // callback is later replaced by an empty one, which Call tests for itself.
        if (fn) r->calls = true;
        Manager()->RecordOf(*r).*callback = std::move(fn);
    }
    return *this;
}

// --- Control ---------------------------------------------------------------------------------

void Tween::Play() {
    TweenState* r = Record();
    if (r && !Nested(*r, "Play")) r->playing = true;
}

void Tween::Pause() {
    TweenState* r = Record();
    if (r && !Nested(*r, "Pause")) r->playing = false;
}

void Tween::TogglePause() {
    TweenState* r = Record();
    if (r && !Nested(*r, "TogglePause")) r->playing = !r->playing;
}

void Tween::Restart(bool includeDelay) {
    TweenState* r = Record();
    if (r && !Nested(*r, "Restart")) Manager()->DoRestart(*r, includeDelay);
}

void Tween::Rewind() {
    TweenState* r = Record();
    if (r && !Nested(*r, "Rewind")) Manager()->DoRewind(*r);
}

void Tween::Kill(bool complete) {
    // Unlike the other controls this accepts a nested tween: the child dies alone and its sequence
    // skips it from then on.
    if (TweenState* r = Record()) Manager()->DoKill(*r, complete);
}

void Tween::Complete() {
    TweenState* r = Record();
    if (r && !Nested(*r, "Complete")) Manager()->DoComplete(*r);
}

void Tween::Goto(float position, bool andPlay) {
    TweenState* r = Record();
    if (r && !Nested(*r, "Goto")) Manager()->DoGoto(*r, position, andPlay);
}

// --- State -----------------------------------------------------------------------------------

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState* r = Record();
    if (!r || r->complete) return false;
    // A child's own playing flag says nothing about its sequence, so the outermost parent decides.
    const TweenState* root = Manager()->RootOf(*r);
    return root->playing && !root->complete;
}

bool Tween::IsComplete() const {
    const TweenState* r = Record();
    return r && r->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenState* r = Record();
    if (!r) return 0;
    if (includeLoops) return static_cast<float>(r->position);
    if (r->complete) return static_cast<float>(r->duration);
    // With a duration of 0.5 and a position of 1.2, two cycles are done and 0.2 is returned. A
    // complete tween is handled above, because the same sum would give 0 instead of a full cycle.
    return static_cast<float>(r->position - r->completedLoops * r->duration);
}

float Tween::Duration(bool includeLoops) const {
    const TweenState* r = Record();
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    // An endless tween of zero length is left out, since the manager plays it as one cycle; it
    // reports 0.
    if (r->loops < 0 && r->duration > 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * std::max(1, r->loops));
}

float Tween::Delay() const {
    const TweenState* r = Record();
    return r ? static_cast<float>(r->delay) : 0.0f;
}

int Tween::Loops() const {
    const TweenState* r = Record();
    return r ? r->loops : 0;
}

int Tween::CompletedLoops() const {
    const TweenState* r = Record();
    return r ? r->completedLoops : 0;
}

WaitUntil Tween::WaitForCompletion() const {
    const Tween self = *this;
    // The handle is captured by value, so the wait outlives the Tween it was called on. A killed
    // tween also ends the wait, or the routine would hang.
    return WaitUntil([self] { return !self.IsActive() || self.IsComplete(); });
}

WaitUntil Tween::WaitForKill() const {
    const Tween self = *this;
    return WaitUntil([self] { return !self.IsActive(); });
}

}  // namespace eng
