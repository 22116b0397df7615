#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/ILayoutController.h"

namespace eng {

// Sizes its own rectangle to the minimum or preferred size of its object's layout elements
// (a text, a layout group). Content: "_horizontalFit", "_verticalFit" (Unconstrained, MinSize,
// PreferredSize).
class ContentSizeFitter : public Behaviour, public ILayoutController {
    ENG_TYPE(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) { vertical_ = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool controlsOwnSize() const override { return true; }

    void Fields(FieldVisitor& v) override;

private:
    void Fit(int axis);
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize");
