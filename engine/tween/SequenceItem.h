#pragma once

#include <cstdint>
#include <functional>

namespace eng::detail {

// One entry of a sequence: a tween placed at a time, or a callback (when callback is set).
struct SequenceItem {
    double start = 0;
    double span = 0;  // the tween's delay plus all its loops
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::function<void()> callback;
};

}  // namespace eng::detail
