#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace TallowindSDK::services {

// One background thread running jobs in order. Jobs must not touch main-thread state: they hand
// their results back with eng::MainThread::Post. Destruction asks running jobs to stop (see
// stopping()), drops queued ones and joins.
class Worker {
public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);

    // Set once the worker is shutting down; long jobs poll it (the HTTP client takes it as its
    // cancel flag).
    const std::atomic<bool>& stopping() const { return stopping_; }

    // Waits up to `duration` on the worker thread; false when woken because of shutdown.
    bool SleepFor(std::chrono::milliseconds duration);
    // Ends a SleepFor early (it then returns true).
    void Wake();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> stopping_{false};
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace TallowindSDK::services
