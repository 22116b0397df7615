#include "sdk/services/FrameTimers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <exception>

namespace TallowindSDK::services {

namespace {
// Fixed steps add up to a hair under the round number; a due time that close has arrived.
constexpr double kTimeSlack = 1e-6;
}  // namespace

FrameTimers::FrameTimers() : engine_(eng::Engine::TryCurrent()) {
    if (!engine_) {
        eng::Log::Error("ads: no engine is running; timed notifications are off");
        return;
    }
    engine_->Service<eng::InputSystem>();  // its pass first, so taps of this frame are seen
    hook_ = engine_->AddHook(eng::FramePhase::Input, [this] { Run(); });
}

FrameTimers::~FrameTimers() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

double FrameTimers::Now() const { return engine_ ? engine_->time().unscaledTime : 0.0; }

FrameTimers::Id FrameTimers::After(double seconds, std::function<void()> fn) {
    const Id id = next_++;
    if (!(seconds >= 0)) seconds = 0;  // NaN and negatives too
    tasks_.push_back({Now() + seconds, id, std::move(fn)});
    return id;
}

void FrameTimers::Cancel(Id id) {
    std::erase_if(tasks_, [id](const Task& t) { return t.id == id; });
}

void FrameTimers::CancelAll() { tasks_.clear(); }

bool FrameTimers::Pending(Id id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
}

void FrameTimers::Run() {
    const double now = Now();
    const Id limit = next_;  // what this pass schedules waits for the next one
    for (;;) {
        auto best = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->id >= limit || it->due > now + kTimeSlack) continue;
            if (best == tasks_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)) best = it;
        }
        if (best == tasks_.end()) return;
        std::function<void()> fn = std::move(best->fn);
        tasks_.erase(best);
        try {
            fn();
        } catch (const std::exception& e) {
            eng::Log::Error("ads: a timed notification failed: {}", e.what());
        }
    }
}

}  // namespace TallowindSDK::services
