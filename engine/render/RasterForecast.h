#pragma once

#include <array>
#include <cstdint>

namespace eng {

class Sprite;

// Watches the density one drawer asks of its vector sprite, frame after frame, for each of up to
// two viewers (cameras), and while it grows (a zoom, a popup scaling in) starts ahead the
// rasterization the coming frames will ask for (Sprite::PrepareResolution), so the frame that
// reaches the next step finds it made. A guess that does not come true is dropped unclaimed.
class RasterForecast {
public:
    // Frames of the present growth looked ahead, and at most this factor above today's density.
    static constexpr int kLookaheadFrames = 8;
    static constexpr float kMaxGrowth = 1.6f;
    // An unclaimed guess is dropped after this many frames.
    static constexpr std::uint64_t kHoldFrames = 45;

    // After the draw's EnsureResolution: `pixelsPerUnit` is what it asked this frame.
    void Observe(Sprite& sprite, float pixelsPerUnit, const void* viewer);

private:
    struct Track {
        const void* viewer = nullptr;
        const Sprite* sprite = nullptr;
        std::uint64_t frame = 0;
        float density = 0;
    };
    std::array<Track, 2> tracks_{};
    int next_ = 0;
};

}  // namespace eng
