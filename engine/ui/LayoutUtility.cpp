/*
 * Answers what size an object wants by asking its live ILayoutElement components, and whether it
 * takes part in its parent's layout at all. All three size queries go through Property, which
 * settles disagreements by priority.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

namespace {

bool Live(const Component* c) {
    if (!c || c->IsDestroyed()) return false;
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}

// Each property is settled separately, so minimum and preferred size may come from different
// components. With answers of 50 at priority 0, 30 at priority 1 and 40 at priority 1, the result
// is 40.
template <class Get>
float Property(const RectTransform& rect, Get get) {
    const GameObject* go = rect.gameObject();
    if (!go) return 0;
    float value = 0;
    int bestPriority = -1000000;
    bool found = false;
    for (const auto& c : go->components()) {
        if (!Live(c.get())) continue;
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) continue;
        const float v = get(*e);
        // The negated test rejects NaN along with negative values, so such an answer cannot hide a
        // usable one of lower priority.
        if (!(v >= 0) || !std::isfinite(v)) continue;
        const int p = e->layoutPriority();
        // The found flag lets the first usable answer in whatever its priority.
        if (!found || p > bestPriority) {
            value = v;
            bestPriority = p;
            found = true;
        } else if (p == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                 : Property(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A minimum of 50 lifts a preferred size of 30 to 50.
    return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::CountsInLayout(const RectTransform& rect) {
    const GameObject* go = rect.gameObject();
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    // One enabled element that ignores layout is enough to leave the object out; a disabled one
    // has no say.
    for (const LayoutElement* le : go->GetComponents<LayoutElement>()) {
        if (le->isActiveAndEnabled() && le->ignoreLayout()) return false;
    }
    return true;
}

}  // namespace eng
