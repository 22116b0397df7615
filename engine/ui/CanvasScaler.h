#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace eng {

// Decides its canvas's scale factor: constant, or scaled with the screen from a reference
// resolution (1080 x 1920), matching the width (0), the height (1) or between (logarithmic
// blend); Expand / Shrink pick the smaller / larger of the two ratios.
// Content: "_uiScaleMode", "_referenceResolution", "_screenMatchMode", "_matchWidthOrHeight",
// "_scaleFactor".
class CanvasScaler : public Behaviour {
    ENG_TYPE(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode screenMatchMode() const { return match_; }
    void SetScreenMatchMode(ScreenMatchMode m) { match_ = m; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m);
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);

    // The canvas scale for a screen of this many pixels.
    float ComputeScaleFactor(Vector2 screen) const;

    void Fields(FieldVisitor& v) override;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080, 1920};
    ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
ENG_ENUM_NAMES(eng::CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
