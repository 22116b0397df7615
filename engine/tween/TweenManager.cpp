/*
 * Runs the tweens of one engine: a frame hook walks the states and advances the top-level tweens,
 * while sequences move their own children. Movement goes through SetElapsed (target check, delay,
 * setup, OnStart), then MoveTo (loop arithmetic, callbacks), then ApplyTweener or MoveSequence. A
 * tween has a record at a fixed index, which handles name together with a generation, and a state
 * in a packed array that Compact rearranges; stateOf_ links the two. Killing marks a tween and
 * queues it, and Release recycles it later, so references held further up the call stack stay
 * usable.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace eng {

using detail::SequenceData;
using detail::SequenceItem;
using detail::SequencePlace;
using detail::TweenPlugin;
using detail::TweenRecord;
using detail::TweenState;

namespace {

// Time comparisons forgive a microsecond, so ten steps of 0.1 s make one second.
constexpr double kEpsilon = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();

// A function-local static is built on first use, so managers can register whatever order globals
// are initialized in.
std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers;
    return managers;
}
std::uint32_t g_nextSerial = 1;

// An inline plugin was built in storage it does not own, so its destructor is run without freeing
// memory; other plugins are deleted.
void DestroyPlugin(TweenRecord& r) {
    if (!r.plugin) return;
    if (r.pluginInline)
        r.plugin->~TweenPlugin();
    else
        delete r.plugin;
    r.plugin = nullptr;
    r.pluginInline = false;
}

}  // namespace

// --- Lifetime ------------------------------------------------------------------------------

TweenManager::TweenManager() : engine_(&Engine::Current()), serial_(g_nextSerial++) {
    // Serial 0 means a handle without a manager, so it is skipped when the counter wraps.
    if (serial_ == 0) serial_ = g_nextSerial++;
    hook_ = engine_->AddHook(FramePhase::Tweens, [this] { Update(); });
    Registry().push_back(this);
}

TweenManager::~TweenManager() {
    // Set first, so handles used by destructors running below find no manager.
    closing_ = true;
    std::erase(Registry(), this);
    engine_->RemoveHook(hook_);
    // The game is going away: tweens die without callbacks.
    for (std::uint32_t i = 0; i < used_; ++i) DestroyPlugin(At(i));
    blocks_.clear();
}

TweenManager& TweenManager::Current() {
    Engine& engine = Engine::Current();
    for (TweenManager* m : Registry()) {
        if (m->engine_ == &engine) return *m;
    }
    // No manager is registered for this engine yet, so the engine is asked for its service.
    return engine.Service<TweenManager>();
}

TweenManager* TweenManager::Find(std::uint32_t serial) {
    for (TweenManager* m : Registry()) {
        if (m->serial_ == serial) return m->closing_ ? nullptr : m;
    }
    return nullptr;
}

// --- Records -------------------------------------------------------------------------------

TweenState* TweenManager::Get(std::uint32_t index, std::uint32_t generation) {
    // Both tests matter: a slot may be free, or reused by a newer tween with another generation. A
    // killed tween that is not yet released is still returned, so callers check killed.
    if (index >= used_) return nullptr;
    const TweenRecord& r = At(index);
    return r.inUse && r.generation == generation ? &StateOf(index) : nullptr;
}

Tween TweenManager::HandleOf(std::uint32_t index) const { return Tween(serial_, index, At(index).generation); }

// Takes a free slot if there is one, else a new one, and puts the state at the end of the packed
// array. Blocks are held by pointer, so growing the list of blocks leaves existing records and
// states where they are.
std::uint32_t TweenManager::Allocate(float duration, Object* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (used_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<Block>());
        index = used_++;
        stateOf_.push_back(0);
    }
    if (states_ == stateBlocks_.size() * kStateBlockSize) stateBlocks_.push_back(std::make_unique<StateBlock>());
    const std::uint32_t position = states_++;
    stateOf_[index] = position;
    TweenState& s = State(position);  // fresh: states past the end are kept so
    s.slot = index;
    TweenRecord& r = At(index);
    r.index = index;
    r.inUse = true;
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("Tween duration {} is not valid; using 0", duration);
        duration = 0;
    }
    s.duration = duration;
    // Update skips a tween in the frame that made it, so its first step does not include time from
    // before it existed.
    s.createdFrame = engine_->time().frameCount;
    if (target) {
        r.target = Ref<Object>(target);
        s.hasTarget = true;
        Watch(s, target);
    }
    return index;
}

Tween TweenManager::CreateEmpty(float duration) { return HandleOf(Allocate(duration, nullptr)); }

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(0, nullptr);
    TweenRecord& r = At(index);
    TweenState& s = StateOf(index);
    s.isSequence = true;
    s.ease = Ease::Linear;
    if (!r.sequence) r.sequence = std::make_unique<SequenceData>();
    return Sequence(serial_, index, r.generation);
}

// Frees the slot, and for a sequence those of its children first. The state is merely marked here;
// its place is reclaimed by FlushReleases or Compact.
void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.inUse) return;
    if (r.sequence) {
        for (const SequenceItem& item : r.sequence->items) {
            // The generation test skips a child whose slot has already been recycled for another
            // tween.
            if (!item.callback && At(item.index).generation == item.generation) Release(item.index);
        }
    }
    // No handle finds the record from here on; user code run by the destructors below sees a
    // clean record.
    std::uint32_t next = r.generation + 1;
    // Generation 0 belongs to default handles, so the wrap skips it.
    if (next == 0) next = 1;
    r.generation = next;
    r.inUse = false;
    TweenState& s = StateOf(index);
    s.killed = true;
    s.released = true;
    ++released_;
    DestroyPlugin(r);
    // Captured objects can run user code when destroyed. Moving the callbacks into locals delays
    // that until the function returns, when the record is cleared and its slot is back on the free
    // list.
    auto onStart = std::exchange(r.onStart, nullptr);
    auto onUpdate = std::exchange(r.onUpdate, nullptr);
    auto onStep = std::exchange(r.onStepComplete, nullptr);
    auto onComplete = std::exchange(r.onComplete, nullptr);
    auto onKill = std::exchange(r.onKill, nullptr);
    auto curve = std::move(r.curve);
    r.target.reset();
    r.parentIndex = 0;
    r.parentGeneration = 0;
    r.id.clear();
    if (r.sequence) {
        // Kept, so sequences rarely allocate.
        r.sequence->items.clear();
        r.sequence->lastStart = 0;
        r.sequence->playhead = -1;
    }
    free_.push_back(index);
}

void TweenManager::FlushReleases() {
    // Destructors run by Release can kill more tweens and lead back here. The inner call returns,
    // and the loop below picks up what was queued.
    if (releasing_ || closing_) return;
    releasing_ = true;
    while (!pendingRelease_.empty()) {
        const std::uint32_t index = pendingRelease_.back();
        pendingRelease_.pop_back();
        Release(index);
    }
    releasing_ = false;
    // A tween made and finished between two passes leaves its state last: drop it now.
    while (states_ > 0 && State(states_ - 1).released) {
        // Cleared as it is dropped, because Allocate expects states past the end to be fresh.
        State(--states_) = TweenState{};
        --released_;
    }
    MaybeCompact();
}

void TweenManager::MaybeCompact() {
    // Dead states cost the pass a glance each; packing moves every state after the first
    // dead one, so it waits until there are enough to pay for it.
    if (released_ > 0 && depth_ == 0 && !releasing_ && (released_ >= 64 || released_ * 8 >= states_)) Compact();
}

// Slides the live states down over the dead ones, keeping their order, and so the order in which
// tweens are updated. Each move is entered in stateOf_, because handles and sequence items refer
// to slots and not to positions.
void TweenManager::Compact() {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < states_; ++i) {
        const TweenState& s = State(i);
        if (s.released) continue;
        if (kept != i) State(kept) = s;
        stateOf_[s.slot] = kept;
        ++kept;
    }
    // What is past the end is fresh, so Allocate need not clear it.
    for (std::uint32_t i = kept; i < states_; ++i) State(i) = TweenState{};
    states_ = kept;
    released_ = 0;
}

// --- The pass ------------------------------------------------------------------------------

void TweenManager::Update() {
    if (closing_) return;
    const TimeState& time = engine_->time();
    {
        // The enclosing block ends busy before MaybeCompact is called below, which does nothing
        // while depth_ is above 0.
        Busy busy(*this);
        // Tweens made during this pass wait for the next one.
        const std::uint32_t count = states_;
        for (std::uint32_t i = 0; i < count; ++i) {
            TweenState& s = State(i);
            if (s.killed || s.nested) continue;
            const double dt = s.unscaled ? time.unscaledDeltaTime : time.deltaTime;
            // A tween that has not started still goes on when dt is 0, so one without a delay
            // reads its start value and calls OnStart even while time stands still.
            if (!s.playing || s.complete || s.createdFrame == time.frameCount || (dt <= 0 && s.startFired)) {
                // Not moving, but still dies with its target.
                if (TargetGone(s)) KillNow(s);
                continue;
            }
            try {
                Advance(s, dt);
            } catch (const std::exception& e) {
                Log::Error("A tween stopped by an exception: {}", e.what());
                // Without this the same tween would throw again on each frame; the others carry
                // on.
                KillNow(s);
            } catch (...) {
                Log::Error("A tween stopped by an exception");
                KillNow(s);
            }
        }
    }
    MaybeCompact();
}

void TweenManager::Advance(TweenState& s, double dt) { SetElapsed(s, s.elapsed + dt, true); }

// An endless tween of zero length counts as one cycle. MoveTo divides by the duration when there
// is no end, so it must not see endless loops with a duration of 0.
int TweenManager::EffectiveLoops(const TweenState& s) {
    if (s.loops < 0) return s.duration > 0 ? -1 : 1;
    return std::max(1, s.loops);
}

double TweenManager::TotalLength(const TweenState& s) {
    const int loops = EffectiveLoops(s);
    return loops < 0 ? kForever : s.duration * loops;
}

// Three ways to lose a target: the watched object is gone, a separately set target is gone, or a
// plugin without a write function reports that its own is.
bool TweenManager::TargetGone(const TweenState& s) const {
    if (s.watching && !Watched(s)) return true;
    if (s.targetApart && !RecordOf(s).target) return true;
    return s.plugin && !s.write && !RecordOf(s).plugin->Alive();
}

// Runs once, when the delay is over, so the start value is the one at that moment and not at
// creation.
void TweenManager::Setup(TweenState& s) {
    if (s.plugin) RecordOf(s).plugin->Setup(s, s.relative, false);
    s.setupDone = true;
}

// Moves a tween to a time counted from before its delay. With fire false the values change but no
// callbacks run and startFired stays as it was, which is how sequences rebuild silently. The tween
// may be dead on return, so callers test killed.
[[gnu::always_inline]] inline void TweenManager::SetElapsed(TweenState& s, double elapsed, bool fire) {
    if (s.killed) return;
    // Once running, the watched object is checked here and the write needs no other check; a
    // plugin without a write function learns it from its own write.
    void* object = nullptr;
    if (s.setupDone && s.startFired) {
        if ((s.watching && !Watched(s)) || (s.targetApart && !RecordOf(s).target)) {
            KillNow(s);
            return;
        }
        object = s.object;
    } else if (TargetGone(s)) {
        KillNow(s);
        return;
    }
    // With a delay of 0.2 and two cycles of 0.5 the range is 0 to 1.2. Endless tweens have an
    // infinite upper bound.
    elapsed = std::clamp(elapsed, 0.0, s.delay + TotalLength(s));
    s.elapsed = elapsed;
    double position = elapsed - s.delay;
    // The tolerance lets a delay made up of many frame steps end on the expected step despite
    // rounding.
    if (position < -kEpsilon) {
        // In the delay. One sent back here shows its start value.
        if (s.setupDone && (s.position > 0 || s.complete || s.completedLoops > 0)) MoveTo(s, 0, false, object);
        return;
    }
    position = std::max(position, 0.0);
    if (!s.setupDone) Setup(s);
    if (!s.startFired && fire) {
        s.startFired = true;
        Call(s, &TweenRecord::onStart);
        if (s.killed) return;
        object = nullptr;  // OnStart may have destroyed it
    }
    MoveTo(s, position, fire, object);
}

// Turns a position into a cycle and a time within it, stores them, shows the value and then runs
// the callbacks. With three cycles of 0.5, position 1.2 is cycle 2 at 0.2, with 2 completed;
// position 1.5 is the end: cycle 2 at 0.5, with 3 completed.
[[gnu::always_inline]] inline void TweenManager::MoveTo(TweenState& s, double position, bool fire, void* object) {
    const int loops = EffectiveLoops(s);
    const double length = s.duration;
    const double total = TotalLength(s);
    const bool wasComplete = s.complete;
    const bool atEnd = loops > 0 && position >= total - kEpsilon;
    if (atEnd) position = total;
    position = std::max(position, 0.0);

    int completed, loop;
    double local;
    if (atEnd) {
        completed = loops;
        loop = loops - 1;
        local = length;
    } else {
        const double cycles = std::floor((position + kEpsilon) / length);  // length > 0 here
        // Capped one below INT_MAX so that DoComplete can add 1 to the count without overflow.
        completed = cycles >= INT_MAX ? INT_MAX - 1 : static_cast<int>(cycles);
        loop = completed;
        // The tolerance above can count a cycle as done slightly early, which would make this
        // difference negative.
        local = std::max(0.0, position - completed * length);
    }

    const double oldPosition = s.position;
    const int oldCompleted = s.completedLoops;
    // Stored before anything is shown, so callbacks reading the handle see the new position.
    // MoveSequence still needs the old values, hence the copies above.
    s.position = position;
    s.completedLoops = completed;
    s.complete = atEnd;

    if (s.isSequence)
        MoveSequence(s, oldPosition, oldCompleted, loop, local, fire);
    else
        ApplyTweener(s, loop, local, atEnd, object);
    if (s.killed || !fire) return;

    if (s.calls) {
        Call(s, &TweenRecord::onUpdate);
        if (s.killed) return;
        // One call per cycle boundary crossed: a step from 1 completed cycle to 3 calls it twice.
        // Moving backwards calls it for none.
        for (int k = oldCompleted; k < completed; ++k) {
            Call(s, &TweenRecord::onStepComplete);
            if (s.killed) return;
        }
    }
    if (atEnd && !wasComplete) {
        Call(s, &TweenRecord::onComplete);
        if (s.killed) return;
        // A finished child stays alive, because its sequence may loop or be rewound and need it
        // again.
        if (s.autoKill && !s.nested) KillNow(s);
    }
}

[[gnu::always_inline]] inline float TweenManager::Eased(const TweenState& s, double t) const {
    if (s.curve) {
        const AnimationCurve& curve = *RecordOf(s).curve;
        const float length = curve.duration();
        // Progress 0 to 1 is stretched over the curve's length: halfway through a curve of 2
        // seconds reads it at 1. A curve of zero length is read at the progress itself.
        return curve.Evaluate(static_cast<float>(t) * (length > 0 ? length : 1.0f));
    }
    return EaseValue(s.ease, static_cast<float>(t), s.overshoot, s.period);
}

[[gnu::always_inline]] inline void TweenManager::ApplyTweener(TweenState& s, int loop, double local, bool atEnd,
                                                              void* object) {
    if (!s.plugin) return;
    // With no duration there is nothing to divide by, so the tween shows its end value at the end
    // and its start value when reset.
    double t = s.duration > 0 ? local / s.duration : (atEnd ? 1.0 : 0.0);
    // Odd cycles run backwards: a quarter into cycle 1 gives progress 0.75.
    if (s.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    const int increments = s.loopType == LoopType::Incremental ? loop : 0;
    const float eased = Eased(s, t);
    if (s.write) {
        // A null object means the caller has not checked it, or that OnStart ran since the check,
        // so it is looked up again before the write.
        if (!object && !Watched(s)) {
            KillNow(s);
            return;
        }
        s.write(s.object, s, eased, increments);
    } else if (!RecordOf(s).plugin->Apply(s, eased, increments)) {
        KillNow(s);
    }
}

// --- Sequences -----------------------------------------------------------------------------

double TweenManager::SequenceTime(const TweenState& s, int loop, double local) const {
    // The sequence's own ease bends the time its children see. For a duration of 2, Yoyo cycle 1
    // at 0.5 gives progress 0.75, so 1.5 with a linear ease. The clamp holds overshooting eases
    // inside the sequence.
    if (s.duration <= 0) return 0;
    double t = local / s.duration;
    if (s.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    return std::clamp(s.duration * static_cast<double>(Eased(s, t)), 0.0, s.duration);
}

void TweenManager::MoveSequence(TweenState& s, double oldPosition, int oldCompleted, int loop, double local,
                                bool fire) {
    if (s.position < oldPosition) {
        // A jump back: rebuild from the start, silently.
        SeekSequence(s, -1, false);
        // The playhead is now at -1, before all items. Position 0 is already shown by that reset,
        // so a further seek is needed just for later positions.
        if (s.position > 0) SeekSequence(s, SequenceTime(s, loop, local), false);
        return;
    }
    // A long step may cross several cycles. Each is played out to its end so that no item is
    // missed, then the children are reset for the next. Yoyo keeps the playhead where it is, since
    // the next cycle runs back from there.
    for (int l = oldCompleted; l < loop; ++l) {
        SeekSequence(s, SequenceTime(s, l, s.duration), fire);
        if (s.killed) return;
        if (s.loopType != LoopType::Yoyo) SeekSequence(s, -1, false);
    }
    SeekSequence(s, SequenceTime(s, loop, local), fire);
}

// Moves the playhead and brings the children to match. A playhead of -1 means before the start,
// which lets items at time 0 count as passed on the first seek to 0.
void TweenManager::SeekSequence(TweenState& s, double to, bool fire) {
    SequenceData& data = *RecordOf(s).sequence;
    const double from = data.playhead;
    if (to == from) return;
    data.playhead = to;
    // Items are fixed once a sequence plays, so indexes stay good through callbacks.
    const std::size_t count = data.items.size();
    if (to > from) {
        for (std::size_t i = 0; i < count; ++i) {
            const SequenceItem& item = data.items[i];
            if (item.callback) {
                // The old time is excluded and the new one included, so a callback at 1.0 runs
                // once when the steps are 0.9, 1.0, 1.1. Going backwards runs no item callbacks.
                if (fire && from < item.start && item.start <= to) {
                    CallItem(item.callback);
                    if (s.killed) return;
                }
                continue;
            }
            if (At(item.index).generation != item.generation) continue;
            TweenState& c = StateOf(item.index);
            if (c.killed) continue;
            if (to < item.start && !c.reached) continue;
            const double local = std::clamp(to - item.start, 0.0, item.span);
            // Skips a child already at this time, unless it stands at its full span without being
            // complete.
            if (c.reached && local == c.elapsed && (local < item.span || c.complete)) continue;
            c.reached = true;
            SetElapsed(c, local, fire);
            if (s.killed) return;
        }
    } else {
        // Last to first, so where several items animate the same value the earliest writes last,
        // and its start value is what remains after a full reset.
        for (std::size_t i = count; i-- > 0;) {
            const SequenceItem& item = data.items[i];
            if (item.callback || At(item.index).generation != item.generation) continue;
            TweenState& c = StateOf(item.index);
            if (c.killed || !c.reached) continue;
            if (to < item.start) {
                // Back before this tween: it shows its start value and is reached anew later.
                ResetToStart(c);
                c.reached = false;
                continue;
            }
            const double local = std::min(to - item.start, item.span);
            if (local == c.elapsed) continue;
            SetElapsed(c, local, fire);
            // A callback of the child may have killed the sequence.
            if (s.killed) return;
        }
    }
}

// Items must stay fixed while a sequence plays, because seeking and killing walk them by index and
// run user callbacks on the way.
bool TweenManager::SequenceLocked(const TweenState& seq, const char* what) const {
    if (seq.nested || seq.startFired || seq.elapsed > 0 || RecordOf(seq).sequence->playhead >= 0) {
        Log::Warning("{}: a sequence cannot change once it has started or sits inside another sequence", what);
        return true;
    }
    return false;
}

void TweenManager::InsertItem(TweenState& seq, SequenceItem item, bool first) {
    SequenceData& data = *RecordOf(seq).sequence;
    std::vector<SequenceItem>& items = data.items;
    // Items stay sorted by start. An equal start goes after those already there, so items added at
    // the same time run in the order they were added; a prepended item goes before them all.
    auto at = first ? items.begin()
                    : std::upper_bound(items.begin(), items.end(), item.start,
                                       [](double t, const SequenceItem& i) { return t < i.start; });
    // An item that ends within the current length does not extend the sequence.
    seq.duration = std::max(seq.duration, item.start + item.span);
    data.lastStart = item.start;
    items.insert(at, std::move(item));
}

void TweenManager::ShiftSequence(TweenState& seq, double by) {
    SequenceData& data = *RecordOf(seq).sequence;
    for (SequenceItem& item : data.items) item.start += by;
    seq.duration += by;
    data.lastStart = 0;
}

// All refusals come before any change to the sequence, so a rejected tween leaves it as it was.
// From here on the parent drives the child, and the child's delay counts as part of its place in
// the sequence.
void TweenManager::AddTween(TweenState& seq, const Tween& tween, SequencePlace place, double at, const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    TweenState* child = tween.manager_ == serial_ ? Get(tween.index_, tween.generation_) : nullptr;
    if (!child || child->killed) {
        Log::Warning("{}: the tween is not alive", what);
        return;
    }
    if (child->nested) {
        Log::Warning("{}: the tween is already inside a sequence", what);
        return;
    }
    if (child->startFired || child->elapsed > 0) {
        Log::Warning("{}: the tween has already started", what);
        return;
    }
    for (const TweenState* p = &seq;; p = &StateOf(RecordOf(*p).parentIndex)) {
        if (p == child) {
            Log::Warning("{}: a sequence cannot contain itself", what);
            return;
        }
        if (!p->nested) break;
    }
    if (child->loops < 0) {
        Log::Warning("{}: a tween inside a sequence cannot loop forever; it plays once", what);
        // An endless child would give the sequence an infinite duration and leave nowhere to
        // append.
        child->loops = 1;
    }
    // Fixed now, which is why delay and loops of a nested tween cannot be changed later. A delay
    // of 0.5 and two cycles of 1 take 2.5.
    const double span = child->delay + TotalLength(*child);
    switch (place) {
        case SequencePlace::Append: at = seq.duration; break;
        case SequencePlace::Prepend:
            // Makes room at the front: prepending 1 second to a sequence of 2 moves its items 1
            // later and makes the duration 3.
            ShiftSequence(seq, span);
            at = 0;
            break;
        case SequencePlace::Join: at = RecordOf(seq).sequence->lastStart; break;
        case SequencePlace::Insert:
            // Written as a negation so that NaN is caught as well.
            if (!(at >= 0)) {
                Log::Warning("{}: time {} is not valid; using 0", what, at);
                at = 0;
            }
            break;
    }
    const TweenRecord& parent = RecordOf(seq);
    TweenRecord& c = RecordOf(*child);
    // Nested tweens are passed over by Update and by the release queue; the parent moves and frees
    // them.
    child->nested = true;
    c.parentIndex = parent.index;
    c.parentGeneration = parent.generation;
    InsertItem(seq, SequenceItem{at, span, c.index, c.generation, {}}, place == SequencePlace::Prepend);
}

void TweenManager::AddCallback(TweenState& seq, std::function<void()> fn, SequencePlace place, double at,
                               const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    // A callback item is told from a tween item by its function being set, so an empty one would
    // be taken for the tween in slot 0.
    if (!fn) {
        Log::Warning("{}: the callback is empty", what);
        return;
    }
    switch (place) {
        case SequencePlace::Append: at = seq.duration; break;
        // A callback takes no time, so nothing needs shifting; it goes in front of the items
        // already at 0.
        case SequencePlace::Prepend: at = 0; break;
        case SequencePlace::Join: at = RecordOf(seq).sequence->lastStart; break;
        case SequencePlace::Insert:
            if (!(at >= 0)) {
                Log::Warning("{}: time {} is not valid; using 0", what, at);
                at = 0;
            }
            break;
    }
    InsertItem(seq, SequenceItem{at, 0, 0, 0, std::move(fn)}, place == SequencePlace::Prepend);
}

void TweenManager::AddInterval(TweenState& seq, double seconds, bool prepend, const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("{}: {} seconds is not a valid interval", what, seconds);
        return;
    }
    if (prepend) {
        ShiftSequence(seq, seconds);
    } else {
        // An interval adds no item, but a following Join lines up with its beginning: after 0.5 is
        // appended to a sequence of 2, the duration is 2.5 and Join places at 2.
        RecordOf(seq).sequence->lastStart = seq.duration;
        seq.duration += seconds;
    }
}

// --- Callbacks -----------------------------------------------------------------------------

void TweenManager::Call(TweenState& s, std::function<void()> TweenRecord::*callback) {
    if (!s.calls) return;
    TweenRecord& r = RecordOf(s);
    if (!(r.*callback)) return;
    // Moved out while it runs, so it may replace itself or kill its tween.
    std::function<void()> fn = std::exchange(r.*callback, nullptr);
    CallItem(fn);
    // Put back for the next call, unless the callback has set a new one in the meantime.
    if (!(r.*callback)) r.*callback = std::move(fn);
}

// An exception is logged and ends here, so a failing callback does not stop its tween or the rest
// of the pass.
void TweenManager::CallItem(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Exception in a tween callback: {}", e.what());
    } catch (...) {
        Log::Error("Exception in a tween callback");
    }
}

// --- Control -------------------------------------------------------------------------------

const TweenState* TweenManager::RootOf(const TweenState& s) const {
    const TweenState* p = &s;
    while (p->nested) p = &StateOf(RecordOf(*p).parentIndex);
    return p;
}

// Marks the tween dead and runs OnKill, leaving the record in place because callers still hold
// references to it. The flag is set first, so a Kill from within OnKill finds nothing to do.
void TweenManager::KillNow(TweenState& s) {
    if (s.killed) return;
    s.killed = true;
    s.playing = false;
    TweenRecord& r = RecordOf(s);
    // A child is not queued, since Release frees children along with their sequence.
    if (!s.nested) pendingRelease_.push_back(r.index);
    if (s.isSequence) {
        // Items are fixed; a child's OnKill cannot add any.
        for (std::size_t i = 0; i < r.sequence->items.size(); ++i) {
            const SequenceItem& item = r.sequence->items[i];
            if (!item.callback && At(item.index).generation == item.generation) KillNow(StateOf(item.index));
        }
    }
    // Children are killed above, so their OnKill runs before the sequence's own.
    Call(s, &TweenRecord::onKill);
}

void TweenManager::DoKill(TweenState& s, bool complete) {
    if (s.killed) return;
    Busy busy(*this);
    if (complete && !s.nested && !s.complete) {
        DoComplete(s);
        // Completing already kills a tween with auto-kill, or a callback may have done so.
        if (s.killed) return;
    }
    KillNow(s);
}

void TweenManager::DoComplete(TweenState& s) {
    if (s.killed || s.complete) return;
    Busy busy(*this);
    // With 4 cycles completed the count becomes 5, so the tween ends with the one in progress. It
    // stays finite if it is restarted later.
    if (s.loops < 0) s.loops = s.completedLoops + 1;  // an endless tween ends this cycle
    SetElapsed(s, s.delay + TotalLength(s), true);
}

void TweenManager::DoGoto(TweenState& s, double position, bool andPlay) {
    if (s.killed) return;
    Busy busy(*this);
    // Catches negative positions and NaN.
    if (!(position >= 0)) position = 0;
    SetElapsed(s, s.delay + std::min(position, TotalLength(s)), true);
    if (!s.killed) s.playing = andPlay;
}

// Shows the start value and clears the progress without callbacks. setupDone is kept, so a replay
// uses the start value read the first time.
void TweenManager::ResetToStart(TweenState& s) {
    if (s.isSequence) {
        if (RecordOf(s).sequence->playhead >= 0) SeekSequence(s, -1, false);
    } else if (s.setupDone && !TargetGone(s)) {
        ApplyTweener(s, 0, 0, false);
    }
    s.elapsed = 0;
    s.position = 0;
    s.completedLoops = 0;
    s.complete = false;
}

void TweenManager::DoRewind(TweenState& s) {
    if (s.killed) return;
    Busy busy(*this);
    ResetToStart(s);
    // Lets OnStart run again on the next play.
    s.startFired = false;
    s.playing = false;
}

void TweenManager::DoRestart(TweenState& s, bool includeDelay) {
    if (s.killed) return;
    Busy busy(*this);
    DoRewind(s);
    if (s.killed) return;
    s.playing = true;
    // Elapsed time includes the delay, so starting at its end skips the wait.
    if (!includeDelay) s.elapsed = s.delay;
}

// Sets the start value and shows it at once, even if a delay is still to come. This works before
// setup has run, because it takes the place of setup.
void TweenManager::DoFrom(TweenState& s, const TweenValue* value, bool relative) {
    if (s.killed) return;
    if (!s.plugin) {
        Log::Warning("From: a sequence or an empty tween has no start value");
        return;
    }
    if (s.setupDone || s.startFired || s.elapsed > 0) {
        Log::Warning("From: the tween has already started");
        return;
    }
    Busy busy(*this);
    if (TargetGone(s)) return;
    TweenPlugin& plugin = *RecordOf(s).plugin;
    if (value) {
        if (!plugin.SetStartValue(s, *value, relative, s.relative)) {
            Log::Warning("From: the value is not of the type this tween animates");
            return;
        }
    } else {
        plugin.Setup(s, relative || s.relative, true);
    }
    // Keeps SetElapsed from running the normal setup later, which would overwrite the start value
    // chosen here.
    s.setupDone = true;
    ApplyTweener(s, 0, 0, false);
}

void TweenManager::DoSetTarget(TweenState& s, Object* target) {
    TweenRecord& r = RecordOf(s);
    r.target = Ref<Object>(target);
    s.hasTarget = target != nullptr;
    // Two objects can matter here: the one being written, which stays watched, and the one that
    // kills are matched against. Losing either ends the tween.
    if (s.write) {
        // A value tween keeps watching the object it writes; another target is checked too.
        s.targetApart = target && Watched(s) != target;
    } else if (target) {
        Watch(s, target);
    } else {
        s.watching = false;
    }
}

// --- Queries and bulk operations -------------------------------------------------------------

int TweenManager::Kill(Object* target, bool complete) {
    // A null target must not match tweens that have no target.
    if (!target) return 0;
    Busy busy(*this);
    int killed = 0;
    const std::uint32_t count = used_;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = At(i);
        // Goes over records and not top-level states, so tweens inside sequences are matched too.
        // With a fixed count, slots added by callbacks are not visited.
        if (!r.inUse || r.target.get() != target) continue;
        TweenState& s = StateOf(i);
        if (s.killed) continue;
        DoKill(s, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    Busy busy(*this);
    int killed = 0;
    const std::uint32_t count = used_;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = At(i);
        if (!r.inUse || r.id != id) continue;
        TweenState& s = StateOf(i);
        if (s.killed) continue;
        DoKill(s, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int killed = 0;
    const std::uint32_t count = states_;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenState& s = State(i);
        // Children die with their sequence, which counts as one.
        if (s.killed || s.nested) continue;
        DoKill(s, complete);
        ++killed;
    }
    return killed;
}

// Calls f on the live tweens with this target that are not inside a sequence, and counts those for
// which it returns true. A sequence is matched by its own target, not by those of its children.
template <class F>
int TweenManager::ForEachTopLevel(Object* target, F&& f) {
    if (!target) return 0;
    Busy busy(*this);
    int n = 0;
    const std::uint32_t count = states_;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenState& s = State(i);
        if (s.killed || s.nested || !s.hasTarget || RecordOf(s).target.get() != target) continue;
        // f may run callbacks that create tweens; those lie beyond the count taken above.
        n += f(s) ? 1 : 0;
    }
    return n;
}

int TweenManager::Complete(Object* target) {
    return ForEachTopLevel(target, [this](TweenState& s) {
        if (s.complete) return false;
        DoComplete(s);
        return true;
    });
}

int TweenManager::Pause(Object* target) {
    return ForEachTopLevel(target, [](TweenState& s) {
        if (!s.playing || s.complete) return false;
        s.playing = false;
        return true;
    });
}

int TweenManager::Play(Object* target) {
    return ForEachTopLevel(target, [](TweenState& s) {
        if (s.playing || s.complete) return false;
        s.playing = true;
        return true;
    });
}

bool TweenManager::IsTweening(Object* target, bool playingOnly) const {
    if (!target) return false;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const TweenRecord& r = At(i);
        if (!r.inUse || r.target.get() != target) continue;
        const TweenState& s = StateOf(i);
        if (s.killed) continue;
        const TweenState* root = RootOf(s);
        // The outermost parent is asked, so a child that has finished still counts as tweening
        // while its sequence runs, and one in a paused sequence does not count as playing.
        if (root->killed || root->complete) continue;
        if (!playingOnly || root->playing) return true;
    }
    return false;
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const {
    for (std::uint32_t i = 0; i < used_; ++i) {
        const TweenRecord& r = At(i);
        if (!r.inUse || r.id != id) continue;
        const TweenState& s = StateOf(i);
        if (s.killed) continue;
        const TweenState* root = RootOf(s);
        if (root->killed || root->complete) continue;
        if (!playingOnly || root->playing) return true;
    }
    return false;
}

int TweenManager::TotalPlayingTweens() const {
    int n = 0;
    for (std::uint32_t i = 0; i < states_; ++i) {
        const TweenState& s = State(i);
        // A sequence counts once, whatever it contains.
        if (!s.killed && !s.nested && s.playing && !s.complete) ++n;
    }
    return n;
}

int TweenManager::TotalActiveTweens() const {
    int n = 0;
    for (std::uint32_t i = 0; i < states_; ++i) {
        const TweenState& s = State(i);
        if (!s.killed && !s.nested) ++n;
    }
    return n;
}

}  // namespace eng
