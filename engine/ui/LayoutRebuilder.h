#pragma once

namespace eng {

class RectTransform;

// Runs the layout passes over a subtree: horizontal inputs (children first), horizontal
// controllers (parents first), then the same vertically.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform& root);
};

}  // namespace eng
