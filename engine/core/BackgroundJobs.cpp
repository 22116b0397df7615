/*
 * Runs posted closures on a small set of threads that share one queue, with one mutex guarding the
 * queue and the stop flag. Post queues a job and wakes a worker; the worker takes it from the
 * front and runs it with the lock released, so jobs may overlap and finish out of order. The pool
 * is a function-local static, built on first use.
 */
#include "engine/core/BackgroundJobs.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        cv_.notify_all();
        // Joined with the mutex released: a worker has to lock it to see stopping_ and return.
        for (std::thread& t : threads_) t.join();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back(std::move(job));
            if (threads_.empty()) {
                // Started under the lock, so two simultaneous first posts cannot both create
                // threads.
                for (int i = 0; i < Count(); ++i) threads_.emplace_back([this] { Run(); });
            }
        }
        cv_.notify_one();
    }

    int Queued() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(jobs_.size());
    }

    static int Count() {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // An unknown core count is reported as 0, and 0 - 1 clamps to 1; 8 cores give 3.
        return std::clamp(cores - 1, 1, 3);
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error("A background job failed: {}", e.what());
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void BackgroundJobs::Post(std::function<void()> job) { ThePool().Post(std::move(job)); }

int BackgroundJobs::threadCount() { return Pool::Count(); }

int BackgroundJobs::queued() { return ThePool().Queued(); }

}  // namespace eng
