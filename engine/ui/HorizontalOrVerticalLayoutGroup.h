#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in a row or a column. With "control child size" on an axis the group sets the
// children's size there (from their minimum, preferred and flexible sizes); "force expand"
// gives every child a share of the leftover space. Content: "_spacing",
// "_childControlWidth", "_childControlHeight", "_childForceExpandWidth",
// "_childForceExpandHeight", "_reverseArrangement", plus the LayoutGroup fields.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) { controlWidth_ = v; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) { controlHeight_ = v; }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool v) { expandWidth_ = v; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool v) { expandHeight_ = v; }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

    void Fields(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;

    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
    bool reverse_ = false;
};

}  // namespace eng
