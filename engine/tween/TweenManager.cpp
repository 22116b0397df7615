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
using detail::TweenRecord;

namespace {

// Time comparisons forgive a microsecond, so ten steps of 0.1 s make one second.
constexpr double kEpsilon = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();

std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers;
    return managers;
}
std::uint32_t g_nextSerial = 1;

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
    if (serial_ == 0) serial_ = g_nextSerial++;
    hook_ = engine_->AddHook(FramePhase::Tweens, [this] { Update(); });
    Registry().push_back(this);
}

TweenManager::~TweenManager() {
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
    return engine.Service<TweenManager>();
}

TweenManager* TweenManager::Find(std::uint32_t serial) {
    for (TweenManager* m : Registry()) {
        if (m->serial_ == serial) return m->closing_ ? nullptr : m;
    }
    return nullptr;
}

// --- Records -------------------------------------------------------------------------------

TweenRecord* TweenManager::Get(std::uint32_t index, std::uint32_t generation) {
    if (index >= used_) return nullptr;
    TweenRecord& r = At(index);
    return r.inUse && r.generation == generation ? &r : nullptr;
}

Tween TweenManager::HandleOf(std::uint32_t index) const { return Tween(serial_, index, At(index).generation); }

std::uint32_t TweenManager::Allocate(float duration, Object* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (used_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<Block>());
        index = used_++;
    }
    TweenRecord& r = At(index);
    r.index = index;
    r.inUse = true;
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("Tween duration {} is not valid; using 0", duration);
        duration = 0;
    }
    r.duration = duration;
    r.createdFrame = engine_->time().frameCount;
    if (target) {
        r.target = Ref<Object>(target);
        r.hasTarget = true;
    }
    return index;
}

Tween TweenManager::Publish(std::uint32_t index) {
    active_.push_back({index, At(index).generation});
    return HandleOf(index);
}

Tween TweenManager::CreateEmpty(float duration) { return Publish(Allocate(duration, nullptr)); }

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(0, nullptr);
    TweenRecord& r = At(index);
    r.isSequence = true;
    r.ease = Ease::Linear;
    if (!r.sequence) r.sequence = std::make_unique<SequenceData>();
    active_.push_back({index, r.generation});
    return Sequence(serial_, index, r.generation);
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.inUse) return;
    if (r.sequence) {
        for (const SequenceItem& item : r.sequence->items) {
            if (!item.callback && At(item.index).generation == item.generation) Release(item.index);
        }
    }
    // No handle finds the record from here on; user code run by the destructors below sees a
    // clean record.
    std::uint32_t next = r.generation + 1;
    if (next == 0) next = 1;
    r.generation = next;
    r.inUse = false;
    DestroyPlugin(r);
    auto onStart = std::exchange(r.onStart, nullptr);
    auto onUpdate = std::exchange(r.onUpdate, nullptr);
    auto onStep = std::exchange(r.onStepComplete, nullptr);
    auto onComplete = std::exchange(r.onComplete, nullptr);
    auto onKill = std::exchange(r.onKill, nullptr);
    auto curve = std::move(r.curve);
    auto sequence = std::move(r.sequence);
    if (sequence) {
        sequence->items.clear();
        sequence->lastStart = 0;
        sequence->playhead = -1;
    }
    r = TweenRecord{};
    r.generation = next;
    r.index = index;
    r.sequence = std::move(sequence);
    free_.push_back(index);
}

void TweenManager::FlushReleases() {
    if (releasing_ || closing_) return;
    releasing_ = true;
    while (!pendingRelease_.empty()) {
        const std::uint32_t index = pendingRelease_.back();
        pendingRelease_.pop_back();
        Release(index);
    }
    releasing_ = false;
}

void TweenManager::Compact() {
    std::erase_if(active_, [this](const Handle& h) {
        const TweenRecord& r = At(h.index);
        return !r.inUse || r.generation != h.generation || r.killed || r.nested;
    });
    compact_ = false;
}

// --- The pass ------------------------------------------------------------------------------

void TweenManager::Update() {
    if (closing_) return;
    const TimeState& time = engine_->time();
    {
        Busy busy(*this);
        // Tweens made during this pass wait for the next one.
        const std::size_t count = active_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Handle h = active_[i];
            TweenRecord& r = At(h.index);
            if (!r.inUse || r.generation != h.generation || r.killed || r.nested) {
                compact_ = true;
                continue;
            }
            const double dt = r.unscaled ? time.unscaledDeltaTime : time.deltaTime;
            if (!r.playing || r.complete || r.createdFrame == time.frameCount || (dt <= 0 && r.startFired)) {
                // Not moving, but still dies with its target.
                if (TargetGone(r)) KillNow(r);
                continue;
            }
            try {
                Advance(r, dt);
            } catch (const std::exception& e) {
                Log::Error("A tween stopped by an exception: {}", e.what());
                KillNow(r);
            } catch (...) {
                Log::Error("A tween stopped by an exception");
                KillNow(r);
            }
        }
    }
    if (compact_) Compact();
}

void TweenManager::Advance(TweenRecord& r, double dt) { SetElapsed(r, r.elapsed + dt, true); }

int TweenManager::EffectiveLoops(const TweenRecord& r) {
    if (r.loops < 0) return r.duration > 0 ? -1 : 1;
    return std::max(1, r.loops);
}

double TweenManager::TotalLength(const TweenRecord& r) {
    const int loops = EffectiveLoops(r);
    return loops < 0 ? kForever : r.duration * loops;
}

bool TweenManager::TargetGone(const TweenRecord& r) const {
    return (r.hasTarget && !r.target) || (r.plugin && !r.plugin->Alive());
}

void TweenManager::Setup(TweenRecord& r) {
    if (r.plugin) r.plugin->Setup(r.relative, false);
    r.setupDone = true;
}

void TweenManager::SetElapsed(TweenRecord& r, double elapsed, bool fire) {
    if (r.killed) return;
    // Once running, the plugin's write tells whether its object is still there.
    const bool running = r.setupDone && r.startFired;
    if (running ? r.hasTarget && !r.target : TargetGone(r)) {
        KillNow(r);
        return;
    }
    elapsed = std::clamp(elapsed, 0.0, r.delay + TotalLength(r));
    r.elapsed = elapsed;
    double position = elapsed - r.delay;
    if (position < -kEpsilon) {
        // In the delay. One sent back here shows its start value.
        if (r.setupDone && (r.position > 0 || r.complete || r.completedLoops > 0)) MoveTo(r, 0, false);
        return;
    }
    position = std::max(position, 0.0);
    if (!r.setupDone) Setup(r);
    if (!r.startFired && fire) {
        r.startFired = true;
        Call(r, &TweenRecord::onStart);
        if (r.killed) return;
    }
    MoveTo(r, position, fire);
}

void TweenManager::MoveTo(TweenRecord& r, double position, bool fire) {
    const int loops = EffectiveLoops(r);
    const double length = r.duration;
    const double total = TotalLength(r);
    const bool wasComplete = r.complete;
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
        completed = cycles >= INT_MAX ? INT_MAX - 1 : static_cast<int>(cycles);
        loop = completed;
        local = std::max(0.0, position - completed * length);
    }

    const double oldPosition = r.position;
    const int oldCompleted = r.completedLoops;
    r.position = position;
    r.completedLoops = completed;
    r.complete = atEnd;

    if (r.isSequence)
        MoveSequence(r, oldPosition, oldCompleted, loop, local, fire);
    else
        ApplyTweener(r, loop, local, atEnd);
    if (r.killed || !fire) return;

    Call(r, &TweenRecord::onUpdate);
    if (r.killed) return;
    for (int k = oldCompleted; k < completed; ++k) {
        Call(r, &TweenRecord::onStepComplete);
        if (r.killed) return;
    }
    if (atEnd && !wasComplete) {
        Call(r, &TweenRecord::onComplete);
        if (r.killed) return;
        if (r.autoKill && !r.nested) KillNow(r);
    }
}

float TweenManager::Eased(const TweenRecord& r, double t) const {
    if (r.curve) {
        const float length = r.curve->duration();
        return r.curve->Evaluate(static_cast<float>(t) * (length > 0 ? length : 1.0f));
    }
    return EaseValue(r.ease, static_cast<float>(t), r.overshoot, r.period);
}

void TweenManager::ApplyTweener(TweenRecord& r, int loop, double local, bool atEnd) {
    if (!r.plugin) return;
    double t = r.duration > 0 ? local / r.duration : (atEnd ? 1.0 : 0.0);
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    const int increments = r.loopType == LoopType::Incremental ? loop : 0;
    if (!r.plugin->Apply(Eased(r, t), increments)) KillNow(r);
}

// --- Sequences -----------------------------------------------------------------------------

double TweenManager::SequenceTime(const TweenRecord& r, int loop, double local) const {
    if (r.duration <= 0) return 0;
    double t = local / r.duration;
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    return std::clamp(r.duration * static_cast<double>(Eased(r, t)), 0.0, r.duration);
}

void TweenManager::MoveSequence(TweenRecord& r, double oldPosition, int oldCompleted, int loop, double local,
                                bool fire) {
    if (r.position < oldPosition) {
        // A jump back: rebuild from the start, silently.
        SeekSequence(r, -1, false);
        if (r.position > 0) SeekSequence(r, SequenceTime(r, loop, local), false);
        return;
    }
    for (int l = oldCompleted; l < loop; ++l) {
        SeekSequence(r, SequenceTime(r, l, r.duration), fire);
        if (r.killed) return;
        if (r.loopType != LoopType::Yoyo) SeekSequence(r, -1, false);
    }
    SeekSequence(r, SequenceTime(r, loop, local), fire);
}

void TweenManager::SeekSequence(TweenRecord& r, double to, bool fire) {
    SequenceData& s = *r.sequence;
    const double from = s.playhead;
    if (to == from) return;
    s.playhead = to;
    // Items are fixed once a sequence plays, so indexes stay good through callbacks.
    const std::size_t count = s.items.size();
    if (to > from) {
        for (std::size_t i = 0; i < count; ++i) {
            const SequenceItem& item = s.items[i];
            if (item.callback) {
                if (fire && from < item.start && item.start <= to) {
                    CallItem(item.callback);
                    if (r.killed) return;
                }
                continue;
            }
            TweenRecord& c = At(item.index);
            if (c.generation != item.generation || c.killed) continue;
            if (to < item.start && !c.reached) continue;
            const double local = std::clamp(to - item.start, 0.0, item.span);
            if (c.reached && local == c.elapsed && (local < item.span || c.complete)) continue;
            c.reached = true;
            SetElapsed(c, local, fire);
            if (r.killed) return;
        }
    } else {
        for (std::size_t i = count; i-- > 0;) {
            const SequenceItem& item = s.items[i];
            if (item.callback) continue;
            TweenRecord& c = At(item.index);
            if (c.generation != item.generation || c.killed || !c.reached) continue;
            if (to < item.start) {
                // Back before this tween: it shows its start value and is reached anew later.
                ResetToStart(c);
                c.reached = false;
                continue;
            }
            const double local = std::min(to - item.start, item.span);
            if (local == c.elapsed) continue;
            SetElapsed(c, local, fire);
            if (r.killed) return;
        }
    }
}

bool TweenManager::SequenceLocked(const TweenRecord& seq, const char* what) {
    if (seq.nested || seq.startFired || seq.elapsed > 0 || seq.sequence->playhead >= 0) {
        Log::Warning("{}: a sequence cannot change once it has started or sits inside another sequence", what);
        return true;
    }
    return false;
}

void TweenManager::InsertItem(TweenRecord& seq, SequenceItem item, bool first) {
    std::vector<SequenceItem>& items = seq.sequence->items;
    auto at = first ? items.begin()
                    : std::upper_bound(items.begin(), items.end(), item.start,
                                       [](double t, const SequenceItem& i) { return t < i.start; });
    seq.duration = std::max(seq.duration, item.start + item.span);
    seq.sequence->lastStart = item.start;
    items.insert(at, std::move(item));
}

void TweenManager::ShiftSequence(TweenRecord& seq, double by) {
    for (SequenceItem& item : seq.sequence->items) item.start += by;
    seq.duration += by;
    seq.sequence->lastStart = 0;
}

void TweenManager::AddTween(TweenRecord& seq, const Tween& tween, SequencePlace place, double at, const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    TweenRecord* child = tween.manager_ == serial_ ? Get(tween.index_, tween.generation_) : nullptr;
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
    for (const TweenRecord* p = &seq;; p = &At(p->parentIndex)) {
        if (p == child) {
            Log::Warning("{}: a sequence cannot contain itself", what);
            return;
        }
        if (!p->nested) break;
    }
    if (child->loops < 0) {
        Log::Warning("{}: a tween inside a sequence cannot loop forever; it plays once", what);
        child->loops = 1;
    }
    const double span = child->delay + TotalLength(*child);
    switch (place) {
        case SequencePlace::Append: at = seq.duration; break;
        case SequencePlace::Prepend:
            ShiftSequence(seq, span);
            at = 0;
            break;
        case SequencePlace::Join: at = seq.sequence->lastStart; break;
        case SequencePlace::Insert:
            if (!(at >= 0)) {
                Log::Warning("{}: time {} is not valid; using 0", what, at);
                at = 0;
            }
            break;
    }
    child->nested = true;
    child->parentIndex = seq.index;
    child->parentGeneration = seq.generation;
    compact_ = true;
    InsertItem(seq, SequenceItem{at, span, child->index, child->generation, {}}, place == SequencePlace::Prepend);
}

void TweenManager::AddCallback(TweenRecord& seq, std::function<void()> fn, SequencePlace place, double at,
                               const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    if (!fn) {
        Log::Warning("{}: the callback is empty", what);
        return;
    }
    switch (place) {
        case SequencePlace::Append: at = seq.duration; break;
        case SequencePlace::Prepend: at = 0; break;
        case SequencePlace::Join: at = seq.sequence->lastStart; break;
        case SequencePlace::Insert:
            if (!(at >= 0)) {
                Log::Warning("{}: time {} is not valid; using 0", what, at);
                at = 0;
            }
            break;
    }
    InsertItem(seq, SequenceItem{at, 0, 0, 0, std::move(fn)}, place == SequencePlace::Prepend);
}

void TweenManager::AddInterval(TweenRecord& seq, double seconds, bool prepend, const char* what) {
    if (seq.killed || SequenceLocked(seq, what)) return;
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("{}: {} seconds is not a valid interval", what, seconds);
        return;
    }
    if (prepend) {
        ShiftSequence(seq, seconds);
    } else {
        seq.sequence->lastStart = seq.duration;
        seq.duration += seconds;
    }
}

// --- Callbacks -----------------------------------------------------------------------------

void TweenManager::Call(TweenRecord& r, std::function<void()> TweenRecord::*callback) {
    if (!(r.*callback)) return;
    // Moved out while it runs, so it may replace itself or kill its tween.
    std::function<void()> fn = std::exchange(r.*callback, nullptr);
    CallItem(fn);
    if (!(r.*callback)) r.*callback = std::move(fn);
}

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

const TweenRecord* TweenManager::RootOf(const TweenRecord& r) const {
    const TweenRecord* p = &r;
    while (p->nested) p = &At(p->parentIndex);
    return p;
}

void TweenManager::KillNow(TweenRecord& r) {
    if (r.killed) return;
    r.killed = true;
    r.playing = false;
    if (!r.nested) {
        compact_ = true;
        pendingRelease_.push_back(r.index);
    }
    if (r.sequence) {
        // Items are fixed; a child's OnKill cannot add any.
        for (std::size_t i = 0; i < r.sequence->items.size(); ++i) {
            const SequenceItem& item = r.sequence->items[i];
            if (item.callback) continue;
            TweenRecord& c = At(item.index);
            if (c.generation == item.generation) KillNow(c);
        }
    }
    Call(r, &TweenRecord::onKill);
}

void TweenManager::DoKill(TweenRecord& r, bool complete) {
    if (r.killed) return;
    Busy busy(*this);
    if (complete && !r.nested && !r.complete) {
        DoComplete(r);
        if (r.killed) return;
    }
    KillNow(r);
}

void TweenManager::DoComplete(TweenRecord& r) {
    if (r.killed || r.complete) return;
    Busy busy(*this);
    if (r.loops < 0) r.loops = r.completedLoops + 1;  // an endless tween ends this cycle
    SetElapsed(r, r.delay + TotalLength(r), true);
}

void TweenManager::DoGoto(TweenRecord& r, double position, bool andPlay) {
    if (r.killed) return;
    Busy busy(*this);
    if (!(position >= 0)) position = 0;
    SetElapsed(r, r.delay + std::min(position, TotalLength(r)), true);
    if (!r.killed) r.playing = andPlay;
}

void TweenManager::ResetToStart(TweenRecord& r) {
    if (r.isSequence) {
        if (r.sequence->playhead >= 0) SeekSequence(r, -1, false);
    } else if (r.setupDone && !TargetGone(r)) {
        ApplyTweener(r, 0, 0, false);
    }
    r.elapsed = 0;
    r.position = 0;
    r.completedLoops = 0;
    r.complete = false;
}

void TweenManager::DoRewind(TweenRecord& r) {
    if (r.killed) return;
    Busy busy(*this);
    ResetToStart(r);
    r.startFired = false;
    r.playing = false;
}

void TweenManager::DoRestart(TweenRecord& r, bool includeDelay) {
    if (r.killed) return;
    Busy busy(*this);
    DoRewind(r);
    if (r.killed) return;
    r.playing = true;
    if (!includeDelay) r.elapsed = r.delay;
}

void TweenManager::DoFrom(TweenRecord& r, const TweenValue* value, bool relative) {
    if (r.killed) return;
    if (!r.plugin) {
        Log::Warning("From: a sequence or an empty tween has no start value");
        return;
    }
    if (r.setupDone || r.startFired || r.elapsed > 0) {
        Log::Warning("From: the tween has already started");
        return;
    }
    Busy busy(*this);
    if (TargetGone(r)) return;
    if (value) {
        if (!r.plugin->SetStartValue(*value, relative, r.relative)) {
            Log::Warning("From: the value is not of the type this tween animates");
            return;
        }
    } else {
        r.plugin->Setup(relative || r.relative, true);
    }
    r.setupDone = true;
    ApplyTweener(r, 0, 0, false);
}

// --- Queries and bulk operations -------------------------------------------------------------

int TweenManager::Kill(Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    int killed = 0;
    const std::uint32_t count = used_;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenRecord& r = At(i);
        if (!r.inUse || r.killed || !r.hasTarget || r.target.get() != target) continue;
        DoKill(r, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    Busy busy(*this);
    int killed = 0;
    const std::uint32_t count = used_;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenRecord& r = At(i);
        if (!r.inUse || r.killed || r.id != id) continue;
        DoKill(r, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int killed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = active_[i];
        TweenRecord& r = At(h.index);
        if (!r.inUse || r.generation != h.generation || r.killed || r.nested) continue;
        DoKill(r, complete);
        ++killed;
    }
    return killed;
}

template <class F>
int TweenManager::ForEachTopLevel(Object* target, F&& f) {
    if (!target) return 0;
    Busy busy(*this);
    int n = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle h = active_[i];
        TweenRecord& r = At(h.index);
        if (!r.inUse || r.generation != h.generation || r.killed || r.nested) continue;
        if (!r.hasTarget || r.target.get() != target) continue;
        n += f(r) ? 1 : 0;
    }
    return n;
}

int TweenManager::Complete(Object* target) {
    return ForEachTopLevel(target, [this](TweenRecord& r) {
        if (r.complete) return false;
        DoComplete(r);
        return true;
    });
}

int TweenManager::Pause(Object* target) {
    return ForEachTopLevel(target, [](TweenRecord& r) {
        if (!r.playing || r.complete) return false;
        r.playing = false;
        return true;
    });
}

int TweenManager::Play(Object* target) {
    return ForEachTopLevel(target, [](TweenRecord& r) {
        if (r.playing || r.complete) return false;
        r.playing = true;
        return true;
    });
}

bool TweenManager::IsTweening(Object* target, bool playingOnly) const {
    if (!target) return false;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const TweenRecord& r = At(i);
        if (!r.inUse || r.killed || !r.hasTarget || r.target.get() != target) continue;
        const TweenRecord* root = RootOf(r);
        if (root->killed || root->complete) continue;
        if (!playingOnly || root->playing) return true;
    }
    return false;
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const {
    for (std::uint32_t i = 0; i < used_; ++i) {
        const TweenRecord& r = At(i);
        if (!r.inUse || r.killed || r.id != id) continue;
        const TweenRecord* root = RootOf(r);
        if (root->killed || root->complete) continue;
        if (!playingOnly || root->playing) return true;
    }
    return false;
}

int TweenManager::TotalPlayingTweens() const {
    int n = 0;
    for (const Handle& h : active_) {
        const TweenRecord& r = At(h.index);
        if (r.inUse && r.generation == h.generation && !r.killed && !r.nested && r.playing && !r.complete) ++n;
    }
    return n;
}

int TweenManager::TotalActiveTweens() const {
    int n = 0;
    for (const Handle& h : active_) {
        const TweenRecord& r = At(h.index);
        if (r.inUse && r.generation == h.generation && !r.killed && !r.nested) ++n;
    }
    return n;
}

}  // namespace eng
