/*
 * Checks and repairs an animator's states, transitions and parameters right after a visitor has
 * gone through them. Fields visits the four members and then calls Validate, which logs each
 * problem and fixes or removes what it can in place. State names are resolved by FindState, which
 * both Validate and defaultStateIndex rely on, so they agree on which state a name means.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

// A linear scan from the front, so of two states with one name the first wins, as the message in
// Validate says.
std::optional<int> AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Falls back to 0 for a name that matches nothing, which can still happen when defaultState is set
// after Validate ran.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return FindState(defaultState).value_or(0);
}

void AnimatorController::Validate(std::string_view owner) {
    std::set<std::string, std::less<>> names;
    for (AnimatorState& s : states) {
        if (!names.insert(s.name).second)
            Log::Error("Animator '{}': state '{}' is defined twice; the first is used", owner, s.name);
        if (!std::isfinite(s.speed)) {
            Log::Error("Animator '{}': state '{}' has speed {}; using 1", owner, s.name, s.speed);
            s.speed = 1.0f;
        }
        AnimationClip& c = s.clip;
        // Repaired before EffectiveLength() is read, because the event times below are limited to
        // that result.
        if (!std::isfinite(c.length) || c.length < 0) {
            Log::Error("Animator '{}': state '{}' has clip length {}; using its keys", owner, s.name, c.length);
            c.length = 0;
        }
        const float len = c.EffectiveLength();
        for (AnimationEvent& e : c.events) {
            if (e.function.empty())
                Log::Error("Animator '{}': an event of state '{}' has no function name", owner, s.name);
            // With an effective length of 2, an event at 2.5 moves to 2 and one at -1 moves to 0.
            // NaN and infinities go to 0.
            if (!std::isfinite(e.time) || e.time < 0 || e.time > len) {
                const float fixed = std::isfinite(e.time) ? std::clamp(e.time, 0.0f, len) : 0.0f;
                Log::Error("Animator '{}': event '{}' of state '{}' at {} lies outside the clip; moved to {}", owner,
                           e.function, s.name, e.time, fixed);
                e.time = fixed;
            }
        }
    }
    if (!defaultState.empty() && !FindState(defaultState)) {
        Log::Error("Animator '{}': default state '{}' does not exist; using '{}'", owner, defaultState,
                   states.empty() ? std::string() : states.front().name);
        // Cleared so that defaultStateIndex() takes its empty-name path and returns 0, the state
        // named in the message.
        defaultState.clear();
    }
    std::set<std::string, std::less<>> params;
    for (const AnimatorParameter& p : parameters) {
        // An empty name never enters the set, so a transition testing a parameter with an empty
        // name is dropped below.
        if (p.name.empty() || !params.insert(p.name).second)
            Log::Error("Animator '{}': parameter '{}' is unnamed or defined twice", owner, p.name);
    }
    std::erase_if(transitions, [&](AnimatorTransition& t) {
        // "Any" is accepted as a source without a state of that name; a target must be a real
        // state.
        const bool fromOk = t.from == AnimatorTransition::kAnyState || FindState(t.from).has_value();
        if (!fromOk || !FindState(t.to)) {
            Log::Error("Animator '{}': transition '{}' -> '{}' names an unknown state; dropped", owner, t.from, t.to);
            return true;
        }
        for (const AnimatorCondition& c : t.conditions) {
            if (!params.contains(c.parameter)) {
                Log::Error("Animator '{}': transition '{}' -> '{}' tests unknown parameter '{}'; dropped", owner,
                           t.from, t.to, c.parameter);
                return true;
            }
        }
        if (!std::isfinite(t.exitTime) || t.exitTime < 0) {
            Log::Error("Animator '{}': transition '{}' -> '{}' has exit time {}; using 1", owner, t.from, t.to,
                       t.exitTime);
            t.exitTime = 1.0f;
        }
        return false;
    });
}

void AnimatorController::Fields(FieldVisitor& v) {
    v("_parameters", parameters);
    v("_states", states);
    v("_transitions", transitions);
    v("_defaultState", defaultState);
    Validate(path().empty() ? name() : path());
}

}  // namespace eng
