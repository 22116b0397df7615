/*
 * Measures how much a viewer's density grew since the previous frame and asks the sprite to
 * prepare the sizes that the same growth would reach next.
 */
#include "engine/render/RasterForecast.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

void RasterForecast::Observe(Sprite& sprite, float pixelsPerUnit, const void* viewer) {
    if (!sprite.isVector() || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) return;
    const Engine* engine = Engine::TryCurrent();
    const std::uint64_t frame = engine ? engine->time().frameCount : 0;
    auto found = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.viewer == viewer; });
    if (found == tracks_.end()) {
        // With both slots taken, the viewers replace each other in turn.
        found = tracks_.begin() + next_;
        next_ = (next_ + 1) % static_cast<int>(tracks_.size());
        *found = Track{viewer, nullptr, 0, 0};
    }
    Track& t = *found;
    if (t.sprite == &sprite && t.frame == frame) return;  // drawn twice this frame
    // Growth counts only between adjacent frames; a gap or another sprite starts afresh.
    const bool follows = t.sprite == &sprite && t.frame + 1 == frame;
    const float growth = follows ? pixelsPerUnit - t.density : 0.0f;
    t = Track{viewer, &sprite, frame, pixelsPerUnit};
    if (!(growth > 0)) return;
    // Each step the coming frames pass through, not just the last one.
    for (int k = 1; k <= kLookaheadFrames; ++k) {
        // From 9 to 10, growth is 1: it asks for 11 up to 16, then stays at 16.
        const float ahead = std::min(pixelsPerUnit + growth * static_cast<float>(k), pixelsPerUnit * kMaxGrowth);
        sprite.PrepareResolution(ahead, kHoldFrames);
    }
}

}  // namespace eng
