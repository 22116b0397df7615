/*
 * Describes one test on a parameter, referred to by name, so AnimatorController::Validate can drop
 * a transition whose parameter is not declared.
 */
#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/AnimatorConditionMode.h"

#include <string>

namespace eng {

// Content: {"_parameter": "Close", "_mode": "If", "_threshold": 0}.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    void Fields(FieldVisitor& v) {
        v("_parameter", parameter);
        v("_mode", mode);
        v("_threshold", threshold);
    }
};

}  // namespace eng
