#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/PcmBuffer.h"
#include "engine/platform/FileUtil.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace eng::test {

// A fresh folder, removed with everything in it at the end of the scope.
using TempFolder = wt_test::TempFolder;

// Mono, every sample `value`, at the mixer rate.
inline std::shared_ptr<AudioClip> ConstantClip(double seconds, float value, std::string name = "constant") {
    PcmBuffer pcm;
    // Only the samples are set: channel count and rate rely on PcmBuffer's defaults.
    pcm.samples.assign(static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate)), value);
    return std::make_shared<AudioClip>(std::move(pcm), std::move(name));
}

inline PcmBuffer Sine(double hz, double seconds, int rate, int channels, float amplitude) {
    PcmBuffer pcm{{}, channels, rate};
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        // The tone goes to the first channel alone, so swapped or mixed channels show up in a
        // test.
        for (int c = 0; c < channels; ++c) pcm.samples.push_back(c == 0 ? v : 0.0f);
    }
    return pcm;
}

inline float Peak(std::span<const float> s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Sign changes of one channel of interleaved samples: about twice the frequency per second.
inline int Crossings(std::span<const float> s, int channels = 1, int channel = 0) {
    int n = 0;
    float prev = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += static_cast<std::size_t>(channels)) {
        const float v = s[i];
        // Zeros are skipped and prev keeps the last non-zero value, so +1, 0, -1 counts as one
        // change, not two or none.
        if (v != 0 && prev != 0 && (v > 0) != (prev > 0)) ++n;
        if (v != 0) prev = v;
    }
    return n;
}

}  // namespace eng::test
