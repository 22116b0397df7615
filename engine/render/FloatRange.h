#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"

namespace eng {

// A value picked between two bounds; equal bounds make a constant. Content: {"min": 1, "max": 2}.
struct FloatRange {
    float min = 0;
    float max = 0;

    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}

    float Pick(Rng& rng) const { return min == max ? min : rng.Range(min, max); }

    void Fields(FieldVisitor& v) {
        v("min", min);
        v("max", max);
    }
};

}  // namespace eng
