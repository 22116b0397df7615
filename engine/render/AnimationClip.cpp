/*
 * Works out how long a clip lasts and maps a running playhead to a time within it.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

float AnimationClip::EffectiveLength() const {
    if (length > 0 && std::isfinite(length)) return length;
    float end = 0;
    for (const AnimationTrack& t : tracks) end = std::max(end, t.duration());
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

float AnimationClip::LocalTime(float playhead) const {
    const float len = EffectiveLength();
    if (len <= 0) return 0.0f;
    if (loop) {
        const float t = std::fmod(playhead, len);
        // fmod keeps the sign of the playhead: -0.25 in a clip of length 1 gives -0.25, shifted to
        // 0.75.
        return t < 0 ? t + len : t;
    }
    return std::clamp(playhead, 0.0f, len);
}

}  // namespace eng
