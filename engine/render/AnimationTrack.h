#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/TrackInterpolation.h"
#include "engine/tween/AnimationCurve.h"

#include <string>

namespace eng {

// One animated value: a property of the animator's object or of a descendant found by relative
// path ("" = the object itself, "Arm/Hand"). Properties: localPosition.x|y|z,
// localEulerAngles.x|y|z, localScale.x|y|z, color.r|g|b|a and alpha (the first colour
// component Animator knows, SpriteRenderer by default), active (>= 0.5 is active), and any
// float property registered with Animator::RegisterFloatProperty.
// Content: {"_path": "Hand", "_property": "localScale.x", "_interpolation": "Linear",
//           "_curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.2}]}}.
struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
    TrackInterpolation interpolation = TrackInterpolation::Curve;

    float Evaluate(float time) const;
    // The time of the last key.
    float duration() const { return curve.duration(); }

    void Fields(FieldVisitor& v) {
        v("_path", path);
        v("_property", property);
        v("_curve", curve);
        v("_interpolation", interpolation);
    }
};

}  // namespace eng
