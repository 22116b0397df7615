#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/AnimatorParameterType.h"

#include <string>

namespace eng {

// Content: {"_name": "IsWriting", "_type": "Bool", "_default": 0} (bools and triggers: non-zero
// is set).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;

    void Fields(FieldVisitor& v) {
        v("_name", name);
        v("_type", type);
        v("_default", defaultValue);
    }
};

}  // namespace eng
