/*
 * Holds a group's settings and combines them up the hierarchy by multiplying alphas and requiring
 * every flag to agree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CanvasGroup::SetAlpha(float a) {
    // Checked before clamping because NaN would pass through std::clamp unchanged.
    if (!std::isfinite(a)) {
        Log::Warning("CanvasGroup '{}': alpha is not a number; ignored", gameObject() ? gameObject()->name() : "?");
        return;
    }
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Combined(const GameObject* go) {
    State s;
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (const CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->isActiveAndEnabled()) continue;
            s.alpha *= cg->alpha_;
            s.interactable = s.interactable && cg->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts_;
            stop = stop || cg->ignoreParentGroups_;
        }
        // Tested after all groups on the object have counted, so an ignoring group cuts off the
        // ancestors but not its neighbours on the same object.
        if (stop) break;
    }
    return s;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    float a = alpha_;
    v("_alpha", a);
    if (a != alpha_) SetAlpha(a);
    v("_interactable", interactable_);
    v("_blocksRaycasts", blocksRaycasts_);
    v("_ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace eng
