/*
 * Pairs a clip with a name and its own speed; AnimatorController::Validate resets a non-finite
 * speed to 1.
 */
#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/AnimationClip.h"

#include <string>

namespace eng {

// Content: {"_name": "Pick", "_speed": 1, "_clip": {...}}.
struct AnimatorState {
    std::string name;
    float speed = 1.0f;
    AnimationClip clip;

    void Fields(FieldVisitor& v) {
        v("_name", name);
        v("_speed", speed);
        v("_clip", clip);
    }
};

}  // namespace eng
