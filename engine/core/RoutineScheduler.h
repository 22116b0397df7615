#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

namespace detail {
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Behaviour* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double target = 0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> awaited;
    std::uint64_t frame = 0;  // frame the wait began in
    bool waitBeganAtEndOfFrame = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool failed = false;
};
}  // namespace detail

// Runs every routine of the engine; routines belong to behaviours.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour* owner);
    void RunTimed();
    void RunEndOfFrame();
    std::size_t count() const;
    // Drops every routine without resuming it (engine shutdown).
    void StopEverything();
    // Resumes `s` now if it waits on a signal (RoutineSignal::Fire).
    void Wake(const std::shared_ptr<detail::RoutineState>& s);

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    void Finish(detail::RoutineState& s);
    void Compact();
    std::vector<std::shared_ptr<detail::RoutineState>> states_;
    std::size_t finishedCount_ = 0;
};

}  // namespace eng
