/*
 * Runs queued jobs one at a time on a thread started by the first Post. One mutex and one
 * condition variable serve both the wait for jobs and the sleep inside a job.
 */
#include "sdk/services/Worker.h"

namespace TallowindSDK::services {

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a thread between testing its condition and waiting cannot
        // miss it.
        stopping_ = true;
        jobs_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    cv_.notify_all();
}

bool Worker::SleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, duration, [&] { return stopping_.load() || woken_; });
    // Consumed here, so one Wake ends one sleep.
    woken_ = false;
    return !stopping_;
}

void Worker::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_all();
}

void Worker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stopping_.load() || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // A Wake left over from before this job must not cut its first sleep short.
            woken_ = false;
        }
        // Runs unlocked, so a job may itself call Post or SleepFor.
        job();
    }
}

}  // namespace TallowindSDK::services
