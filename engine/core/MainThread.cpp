/*
 * Keeps a mutex-guarded queue that threads add to with Post and that Drain empties in posting
 * order on the calling thread.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

namespace eng {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        if (g_queue.empty()) return;
        // Swapped out so the jobs run unlocked: a job may call Post, and its work waits for the
        // next Drain.
        batch.swap(g_queue);
    }
    for (auto& fn : batch) fn();
}

void MainThread::SetMainThread(std::thread::id id) { g_main = id; }
bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }

std::size_t MainThread::pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

}  // namespace eng
