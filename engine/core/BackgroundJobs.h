#pragma once

#include <functional>

namespace eng {

// A few long-lived worker threads for work the main thread hands off now and picks up later
// (a drawing rasterized ahead of the draw that needs it). Jobs start in the order posted and
// must touch only what they own; they hand results over through state they share with the
// caller, never through game objects. The threads start on first use; at exit queued jobs are
// dropped and running ones finish.
class BackgroundJobs {
public:
    static void Post(std::function<void()> job);
    // Worker threads there are (or will be): up to three, one fewer than the machine's cores.
    static int threadCount();
    // Jobs posted and not yet started.
    static int queued();
};

}  // namespace eng
