#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

// Fades and gates a whole subtree: alpha multiplies every element below, interactable gates
// buttons, blocksRaycasts false lets the pointer pass through. Groups above count too unless
// ignoreParentGroups is set. Content: "_alpha", "_interactable", "_blocksRaycasts",
// "_ignoreParentGroups".
class CanvasGroup : public Behaviour {
    ENG_TYPE(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on this object and above it allow.
    static State Combined(const class GameObject* go);

    void Fields(FieldVisitor& v) override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
