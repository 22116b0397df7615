#pragma once

#include "engine/core/Behaviour.h"
#include "engine/text/TextAnchor.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"

#include <array>
#include <vector>

namespace eng {

class RectTransform;

// Base of the layout groups: places the active children of its object (those not ignoring
// layout) inside its rectangle minus the padding, and reports the size they need.
// Content: "_padding" {left, right, top, bottom}, "_childAlignment" (TextAnchor name).
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // ILayoutElement: what the children need.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void Fields(FieldVisitor& v) override;

protected:
    RectTransform* rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    void SetTotals(int axis, float min, float preferred, float flexible);
    // Where a block of this size (padding excluded) starts along the axis, from the left or top.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child from the left (axis 0) or top (axis 1) edge; size < 0 keeps its size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> children_;
    std::array<float, 2> totalMin_{0, 0};
    std::array<float, 2> totalPreferred_{0, 0};
    std::array<float, 2> totalFlexible_{0, 0};
};

}  // namespace eng
