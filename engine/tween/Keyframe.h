#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite
// tangent holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Fields(FieldVisitor& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }

    bool operator==(const Keyframe&) const = default;
};

}  // namespace eng
