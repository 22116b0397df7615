#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Decoded sound as plain data: interleaved float samples in [-1, 1]. Unlike AudioClip it is not
// an engine object, so worker threads may make and pass it around.
struct PcmBuffer {
    std::vector<float> samples;
    int channels = 1;
    int sampleRate = 48000;

    std::int64_t frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace eng
