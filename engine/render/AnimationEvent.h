#pragma once

#include "engine/core/FieldVisitor.h"

#include <string>

namespace eng {

// A named call at a time of a clip; Animator hands it to the callbacks registered for the name.
// Content: {"_time": 1, "_function": "OnAnimEnd", "_string": "", "_float": 0, "_int": 0}.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    void Fields(FieldVisitor& v) {
        v("_time", time);
        v("_function", function);
        v("_string", stringParameter);
        v("_float", floatParameter);
        v("_int", intParameter);
    }
};

}  // namespace eng
