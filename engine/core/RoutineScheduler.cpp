/*
 * Runs coroutines across frames. Start runs a routine at once up to its first wait, where the
 * awaiter calls Suspend to record the wait and the innermost coroutine in the routine's state.
 * RunTimed and RunEndOfFrame scan those states, and a fired signal goes through Wake; all three
 * continue a routine through Resume. Finished states stay in the list until Compact, so a pass can
 * index it while routines start and stop one another.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-7;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // After an exception the awaiting parent is not continued; control drops back to Resume, which
    // sees failed and ends the whole routine.
    if (p.state && p.state->failed) return std::noop_coroutine();
    if (p.continuation) return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    Log::Error("Routine stopped by an exception: {}", what);
    if (state) state->failed = true;
}

namespace detail {
void Suspend(RoutinePromiseBase& p, std::coroutine_handle<> leaf, WaitKind kind, double target,
             std::function<bool()> predicate, std::weak_ptr<RoutineState> awaited) {
    RoutineState* s = p.state;
    if (!s) return;
    const TimeState& t = Engine::Current().time();
    // The leaf may be a nested routine; it is resumed directly, and its parents continue when it
    // ends.
    s->leaf = leaf;
    s->wait = kind;
    s->predicate = std::move(predicate);
    s->awaited = std::move(awaited);
    s->frame = t.frameCount;
    s->waitBeganAtEndOfFrame = t.inEndOfFrame;
    switch (kind) {
        // Stored as an absolute time: a 0.5 second wait begun at 10 is due at 10.5.
        case WaitKind::Seconds: s->target = t.time + target; break;
        case WaitKind::Realtime: s->target = t.unscaledTime + target; break;
        default: s->target = 0; break;
    }
}
}  // namespace detail

void WaitForRoutine::await_suspend(Routine::Handle h) {
    detail::Suspend(h.promise(), h, detail::WaitKind::Routine, 0, {}, handle.state_);
}

void RoutineSignal::Awaiter::await_suspend(Routine::Handle h) {
    detail::RoutinePromiseBase& p = h.promise();
    detail::Suspend(p, h, detail::WaitKind::Signal, 0, {}, {});
    if (p.state) state->waiter = p.state->weak_from_this();
}

void RoutineSignal::Fire() const {
    state_->fired = true;
    std::shared_ptr<detail::RoutineState> waiter = state_->waiter.lock();
    // Cleared before waking, so a Fire from inside the resumed routine finds no waiter.
    state_->waiter.reset();
    if (!waiter) return;
    if (Engine* engine = Engine::TryCurrent()) engine->routines().Wake(waiter);
}

void RoutineScheduler::Wake(const std::shared_ptr<detail::RoutineState>& s) {
    // A signal may outlast the wait, so a routine since stopped or waiting on something else is
    // left alone.
    if (s->finished || s->stopped || s->running || s->wait != detail::WaitKind::Signal) return;
    Resume(s);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::StopEverything() {
    // Moved out first, since destroying coroutine frames runs destructors that may call back into
    // the scheduler.
    auto states = std::move(states_);
    states_.clear();
    for (auto& s : states) {
        if (!s->finished) Finish(*s);
    }
    finishedCount_ = 0;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.h_) return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->owner = owner;
    routine.h_.promise().state = s.get();
    s->leaf = routine.h_;
    s->root = std::move(routine);
    s->wait = detail::WaitKind::None;
    ++owner->routineCount_;
    states_.push_back(s);
    // Listed and counted before it runs, so StopAll can already find it from inside the body, and
    // Finish has a count to take back if the routine ends right here.
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    s->running = true;
    s->wait = detail::WaitKind::None;
    std::coroutine_handle<> leaf = s->leaf;
    leaf.resume();
    s->running = false;
    if (s->failed || s->root.h_.done()) s->stopped = true;
    if (s->stopped) Finish(*s);
}

void RoutineScheduler::Finish(detail::RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    s.stopped = true;
    ++finishedCount_;
    if (s.owner) --s.owner->routineCount_;
    s.predicate = nullptr;
    Routine dead = std::move(s.root);  // frames die here, nested ones with them
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.state_.lock();
    if (!s || s->finished) return;
    s->stopped = true;
    // A running coroutine can't destroy its own frame; Resume finishes it once control comes back.
    if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (std::size_t i = 0; i < states_.size() && owner->routineCount_ > 0; ++i) {
        auto s = states_[i];
        if (s->owner != owner || s->finished) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

void RoutineScheduler::RunTimed() {
    const TimeState& t = Engine::Current().time();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        // A wait begun this frame is not looked at until a later one, so even a zero-second wait
        // costs a frame, and routines started in this pass don't resume in it.
        if (s->finished || s->running || s->frame >= t.frameCount) continue;
        bool ready = false;
        switch (s->wait) {
            // The tolerance absorbs rounding in summed frame times: 0.29999999 satisfies a target
            // of 0.3.
            case detail::WaitKind::Seconds: ready = t.time + kTimeEpsilon >= s->target; break;
            case detail::WaitKind::Realtime: ready = t.unscaledTime + kTimeEpsilon >= s->target; break;
            case detail::WaitKind::NextFrame: ready = true; break;
            case detail::WaitKind::Until: ready = !s->predicate || s->predicate(); break;
            case detail::WaitKind::Routine: {
                auto other = s->awaited.lock();
                ready = !other || other->finished || other->stopped;
                break;
            }
            default: break;
        }
        if (ready && !s->finished) Resume(s);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const TimeState& t = Engine::Current().time();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        if (s->finished || s->running || s->wait != detail::WaitKind::EndOfFrame) continue;
        // A wait begun during the end-of-frame stage belongs to the next frame; without this, a
        // routine started in the pass would be appended and resumed again at once.
        if (s->frame == t.frameCount && s->waitBeganAtEndOfFrame) continue;
        Resume(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (finishedCount_ == 0) return;
    // Done only after a pass's loop, as erasing would shift the indices in use.
    std::erase_if(states_, [](const auto& s) { return s->finished; });
    finishedCount_ = 0;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace eng
