#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/AnimatorCondition.h"

#include <string>
#include <vector>

namespace eng {

// A switch from one state ("Any" = from every state) to another when every condition holds
// and, with an exit time, once the state has played that far (normalized time; 1 = one length).
// A transition with neither conditions nor exit time leaves at the end of the clip.
// Content: {"_from": "Idle", "_to": "Open", "_conditions": [...], "_hasExitTime": false,
//           "_exitTime": 1}.
struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any";

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;

    void Fields(FieldVisitor& v) {
        v("_from", from);
        v("_to", to);
        v("_conditions", conditions);
        v("_hasExitTime", hasExitTime);
        v("_exitTime", exitTime);
    }
};

}  // namespace eng
