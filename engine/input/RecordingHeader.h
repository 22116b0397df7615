#pragma once

#include <cstdint>

namespace eng {

// What a session was started with, written at the top of an input recording so a replay can
// run the same frames.
struct RecordingHeader {
    double fixedDt = 0;  // seconds per frame; 0 when the session ran on the real clock
    std::uint64_t seed = 0;
    int screenWidth = 0;
    int screenHeight = 0;

    bool operator==(const RecordingHeader&) const = default;
};

}  // namespace eng
