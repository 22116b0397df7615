/*
 * Hands out indices from one atomic counter, so threads that finish early simply take more work.
 */
#include "engine/core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

namespace eng {

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    const auto helpers = static_cast<std::size_t>(std::max(threads, 1) - 1);
    std::vector<std::future<void>> running;
    // The caller works too, so count 3 with 8 threads starts only 2 helpers.
    for (std::size_t t = 0; t < std::min(helpers, count > 0 ? count - 1 : 0); ++t)
        running.push_back(std::async(std::launch::async, work));
    work();
    for (auto& r : running) r.wait();
}

}  // namespace eng
