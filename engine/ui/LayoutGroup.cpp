/*
 * Shared groundwork for layout groups. The horizontal input pass collects the children that take
 * part, derived groups report their needs through SetTotals, and later place the children with
 * StartOffset and SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// The list is rebuilt here only, and the vertical passes reuse it, so this has to run first in
// each rebuild.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    GameObject* go = gameObject();
    if (!go) return;
    for (const auto& child : go->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        if (rt && LayoutUtility::CountsInLayout(*rt)) children_.push_back(rt);
    }
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    const auto i = static_cast<std::size_t>(axis);
    totalMin_[i] = min;
    // Keeps the preferred size from falling below the minimum.
    totalPreferred_[i] = std::max(min, preferred);
    totalFlexible_[i] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
}

// Shares out the space left after block and padding by the alignment fraction: 200 available, a
// block of 100 and padding of 10 on each side leave 80, so a fraction of 0.5 starts at 10 + 40 =
// 50.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    if (size < 0) size = child.rect().size()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::Fields(FieldVisitor& v) {
    v("_padding", padding_);
    v("_childAlignment", childAlignment_);
}

}  // namespace eng
