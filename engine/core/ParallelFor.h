#pragma once

#include <cstddef>
#include <functional>

namespace eng {

// Runs job(0) .. job(count - 1) on up to `threads` threads, the calling one among them, each
// taking the next index; returns when all are done. Jobs must not throw and must only write what
// their own index owns.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job);

}  // namespace eng
