#pragma once

namespace eng {

class RectTransform;

// Reads the layout sizes the ILayoutElement components of an object agree on (axis 0 is
// horizontal, 1 vertical). No opinion reads as 0.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // The object counts in its parent's layout (active, and no LayoutElement ignoring it).
    static bool CountsInLayout(const RectTransform& rect);
};

}  // namespace eng
