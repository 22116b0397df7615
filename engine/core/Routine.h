#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Behaviour;
class Routine;
struct WaitForRoutine;

namespace detail {

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Routine, Signal };

struct RoutineState;

struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
};

}  // namespace detail

// A handle to a started routine. Empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return !state_.expired(); }

private:
    friend class RoutineScheduler;
    friend struct WaitForRoutine;
    std::weak_ptr<detail::RoutineState> state_;
};

// The return type of a timed routine:
//   eng::Routine Blink() { co_await eng::WaitForSeconds(0.5f); ... }
// Awaiting another Routine runs it inside this one and resumes when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{h_}; }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {

// Registers what the routine waits for; called from an awaiter's await_suspend.
void Suspend(RoutinePromiseBase& p, std::coroutine_handle<> leaf, WaitKind kind, double target,
             std::function<bool()> predicate, std::weak_ptr<RoutineState> awaited);

template <WaitKind K>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { Suspend(h.promise(), h, K, seconds, {}, {}); }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Game time: stands still while the time scale is 0.
inline detail::TimedWait<detail::WaitKind::Seconds> WaitForSeconds(double s) { return {s}; }
// Real (unscaled) time.
inline detail::TimedWait<detail::WaitKind::Realtime> WaitForSecondsRealtime(double s) { return {s}; }
// Resumes in the next frame's routine pass.
inline detail::TimedWait<detail::WaitKind::NextFrame> NextFrame() { return {0}; }
// Resumes after LateUpdate of this frame, before rendering.
inline detail::TimedWait<detail::WaitKind::EndOfFrame> WaitForEndOfFrame() { return {0}; }

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::Suspend(h.promise(), h, detail::WaitKind::Until, 0, predicate, {});
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) {
        auto p = predicate;
        detail::Suspend(h.promise(), h, detail::WaitKind::Until, 0, [p] { return !p(); }, {});
    }
    void await_resume() const noexcept {}
};

// Waits for a routine started elsewhere to finish (or be stopped).
// Awaiters that hold non-trivial members need a constructor: g++ 12 destroys an aggregate
// temporary awaiter twice.
struct WaitForRoutine {
    explicit WaitForRoutine(RoutineHandle h) : handle(std::move(h)) {}
    RoutineHandle handle;
    bool await_ready() const { return !handle.IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// A wake-up for a routine that waits on a callback (a tween's end, a move's arrival): Fire(), called
// from the callback, resumes the waiting routine at once, inside that callback, so what follows the
// wait runs exactly where a nested callback would have run. Fired before the wait begins, the
// wait does not suspend. A stopped routine is not resumed.
//   eng::RoutineSignal arrived;
//   hand->MoveHand(pos, 0.5f, [arrived] { arrived.Fire(); });
//   co_await arrived.Wait();
class RoutineSignal {
public:
    struct State {
        std::weak_ptr<detail::RoutineState> waiter;
        bool fired = false;
    };
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->fired; }
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };

    RoutineSignal() : state_(std::make_shared<State>()) {}
    void Fire() const;
    bool Fired() const { return state_->fired; }
    Awaiter Wait() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
