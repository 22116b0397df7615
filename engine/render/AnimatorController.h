#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/render/AnimatorParameter.h"
#include "engine/render/AnimatorState.h"
#include "engine/render/AnimatorTransition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// States, transitions and parameters, shared by the animators that use it. Content: a record
// {"type": "AnimatorController", "_parameters": [...], "_states": [...], "_transitions": [...],
// "_defaultState": "Idle"}, or the same fields inline on an Animator.
class AnimatorController : public DataRecord {
    ENG_RECORD(AnimatorController)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    std::optional<int> FindState(std::string_view name) const;
    // The default state's index; -1 without states.
    int defaultStateIndex() const;
    // Logs what does not add up (duplicate or unknown states, unknown parameters) and drops
    // transitions that cannot work. Called after loading.
    void Validate(std::string_view owner);

    void Fields(FieldVisitor& v) override;
};

}  // namespace eng
