/*
 * Hands each layout override to the visitor by its content name; the members are passed directly,
 * so values are stored without range checks.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldVisitor.h"

namespace eng {

void LayoutElement::Fields(FieldVisitor& v) {
    v("_ignoreLayout", ignoreLayout_);
    v("_minWidth", minWidth_);
    v("_minHeight", minHeight_);
    v("_preferredWidth", preferredWidth_);
    v("_preferredHeight", preferredHeight_);
    v("_flexibleWidth", flexibleWidth_);
    v("_flexibleHeight", flexibleHeight_);
    v("_layoutPriority", priority_);
}

}  // namespace eng
