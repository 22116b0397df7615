/*
 * Turns a track's keys into one value for a time, leaving curve mode and single keys to
 * AnimationCurve and working out constant and linear steps here.
 */
#include "engine/render/AnimationTrack.h"

#include <algorithm>

namespace eng {

float AnimationTrack::Evaluate(float time) const {
    const auto keys = curve.keys();
    if (keys.empty()) return 0.0f;
    if (interpolation == TrackInterpolation::Curve || keys.size() == 1) return curve.Evaluate(time);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Keys at 0 (value 1) and 0.5 (value 1.2) give 1.1 at time 0.25 when linear, and 1 when
    // constant.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == TrackInterpolation::Constant) return a.value;
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

}  // namespace eng
