#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Samples made a piece at a time, interleaved float at the mixer's rate: what a clip whose
// samples are not kept in memory reads while it plays.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Appends to `out` until it holds at least `upTo` frames or the source has ended. False once
    // nothing more will come.
    virtual bool ReadTo(std::vector<float>& out, std::int64_t upTo) = 0;
    // False while ReadTo would have to wait for samples still being made elsewhere (music
    // rendered ahead); the mixer then plays the voice silent rather than hold up the frame.
    virtual bool Ready() const { return true; }
};

}  // namespace eng
