#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Engine;
}

namespace TallowindSDK::services {

// Timed calls on the engine's unscaled clock for the local services. Calls run in the frame's
// input pass, in order of their time and then of their scheduling; a call is never run inside
// the frame pass that scheduled it, so a zero delay means "next frame".
class FrameTimers {
public:
    // Hooks into the current engine's input pass (after the input system's own).
    FrameTimers();
    ~FrameTimers();
    FrameTimers(const FrameTimers&) = delete;
    FrameTimers& operator=(const FrameTimers&) = delete;

    using Id = std::uint64_t;
    Id After(double seconds, std::function<void()> fn);
    void Cancel(Id id);
    void CancelAll();
    bool Pending(Id id) const;
    double Now() const;  // unscaled seconds of the engine
    eng::Engine* engine() const { return engine_; }

private:
    void Run();
    struct Task {
        double due;
        Id id;
        std::function<void()> fn;
    };
    eng::Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<Task> tasks_;
    Id next_ = 1;
};

}  // namespace TallowindSDK::services
