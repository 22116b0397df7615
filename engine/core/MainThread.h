#pragma once

#include <functional>
#include <thread>

namespace eng {

// The one way a worker thread hands work back: queued, and run on the main thread once per
// frame before Update.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was queued so far; called by the engine.
    static void Drain();
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    static std::size_t pending();
};

}  // namespace eng
