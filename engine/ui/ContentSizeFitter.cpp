/*
 * Resizes the object's own rectangle, one axis per call, to the minimum or preferred size that
 * LayoutUtility reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::Fit(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    const FitMode mode = axis == 0 ? horizontal_ : vertical_;
    // Without a RectTransform, or on an unconstrained axis, the size stays as it was.
    if (!rt || mode == FitMode::Unconstrained) return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v("_horizontalFit", horizontal_);
    v("_verticalFit", vertical_);
}

}  // namespace eng
