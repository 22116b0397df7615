#pragma once

#include "engine/tween/SequenceItem.h"

#include <vector>

namespace eng::detail {

// The timeline of a sequence.
struct SequenceData {
    std::vector<SequenceItem> items;  // by start time; equal starts keep the order they were added
    double lastStart = 0;             // where Join puts the next tween
    double playhead = -1;             // sequence time last applied; -1 before the start
};

}  // namespace eng::detail
