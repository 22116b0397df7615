/*
 * Lays out one object's subtree in four recursive walks that share no state of their own; results
 * live in the components. Widths are applied before the vertical inputs are gathered, so an
 * element whose height depends on its width can use the new one. Inactive or destroyed objects are
 * skipped together with everything below them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace eng {

namespace {

bool Live(const Component* c) {
    if (!c || c->IsDestroyed()) return false;
    // Only a Behaviour has an enabled state to test; other components count as live until
    // destroyed.
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}

template <class T>
std::vector<T*> LiveOf(GameObject* go) {
    std::vector<T*> out;
    for (const auto& c : go->components()) {
        if (!Live(c.get())) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

void Inputs(GameObject* go, bool vertical) {
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    for (const auto& child : go->children()) Inputs(child.get(), vertical);
    for (ILayoutElement* e : LiveOf<ILayoutElement>(go)) {
        if (vertical)
            e->CalculateLayoutInputVertical();
        else
            e->CalculateLayoutInputHorizontal();
    }
}

void Controllers(GameObject* go, bool vertical) {
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    if (dynamic_cast<RectTransform*>(go->transform())) {
        auto controllers = LiveOf<ILayoutController>(go);
        // Controllers that size their own object run first, so those that place children work
        // inside the rectangle already resized.
        for (int pass = 0; pass < 2; ++pass) {
            for (ILayoutController* c : controllers) {
                if (c->controlsOwnSize() != (pass == 0)) continue;
                if (vertical)
                    c->SetLayoutVertical();
                else
                    c->SetLayoutHorizontal();
            }
        }
    }
    for (const auto& child : go->children()) Controllers(child.get(), vertical);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    GameObject* go = root.gameObject();
    if (!go) return;
    Inputs(go, false);
    Controllers(go, false);
    Inputs(go, true);
    Controllers(go, true);
}

}  // namespace eng
