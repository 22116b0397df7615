/*
 * Lays children out in one row or column. CalcAlongAxis gathers their sizes into the group's
 * totals, and SetChildrenAlongAxis later divides the real rectangle using those totals, so the
 * calculation for an axis must come first. Both treat the stacking axis, where sizes add up,
 * differently from the one across it, where the largest child decides. Both get child sizes from
 * ChildSizes, which keeps the two steps consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    // An uncontrolled child keeps its current size, which stands as both minimum and preferred.
    // Force expand can still give it a larger slot.
    if (!control) {
        min = preferred = child.rect().size()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? padding_.horizontal() : padding_.vertical();
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    // True for a column's width and a row's height.
    const bool across = vertical_ != (axis == 1);  // the axis the children are not stacked along
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, one more than there are gaps. Three children preferring 50 with
    // spacing 10 and padding 20 total 20 + 180 - 10 = 190.
    if (!across && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    const bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    // A copy, so reversing does not disturb the group's own child order.
    std::vector<RectTransform*> children = rectChildren();
    if (reverse_) std::reverse(children.begin(), children.end());

    if (across) {
        const float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum even if it overflows. The inner std::max keeps the upper
            // bound from falling under the lower one.
            const float required =
                std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float inCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexMultiplier = 0;
    // Space beyond the preferred total goes to the children by flexible weight. At size 250 with a
    // total of 190 and three children of weight 1, each gets 60 / 3 = 20 extra. With no weights
    // the whole block is aligned instead, its padding taken off first because the totals include
    // it.
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) {
            pos = StartOffset(axis, totalPreferred - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
        } else {
            flexMultiplier = surplus / totalFlexible;
        }
    }
    // How far children grow from minimum to preferred. Totals of 100 and 190 at size 145 give 0.5,
    // so a child with 20 and 50 gets 35. Below the minimum total it stays 0 and the children
    // overflow; equal totals would divide by zero.
    const float minToPreferred =
        totalMin != totalPreferred ? math::Clamp01((size - totalMin) / (totalPreferred - totalMin)) : 0.0f;
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        const float childSize = math::LerpUnclamped(min, preferred, minToPreferred) + flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned within its slot: a 50 wide child in a 70
            // slot at alignment 0.5 moves in by 10.
            const float inCell = (childSize - child->rect().size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        // Advances by the slot, not the child's own size, so uncontrolled children stay evenly
        // spaced.
        pos += childSize + spacing_;
    }
}

// The stacking direction is not visited, since the constructor fixes it.
void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("_spacing", spacing_);
    v("_childControlWidth", controlWidth_);
    v("_childControlHeight", controlHeight_);
    v("_childForceExpandWidth", expandWidth_);
    v("_childForceExpandHeight", expandHeight_);
    v("_reverseArrangement", reverse_);
}

}  // namespace eng
