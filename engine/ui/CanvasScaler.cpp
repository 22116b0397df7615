/*
 * Reduces a screen size to one scale factor and guards the numbers it is computed from. The
 * numeric setters turn away unusable values, and Fields sends changed numbers through them too, so
 * ComputeScaleFactor can divide by the reference without checking it.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
const char* NameOf(const Component* c) { return c->gameObject() ? c->gameObject()->name().c_str() : "?"; }
}  // namespace

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // Written as a negated test so that NaN is rejected as well: every comparison with NaN is
    // false.
    if (!(r.x > 0 && r.y > 0 && std::isfinite(r.x) && std::isfinite(r.y))) {
        Log::Warning("CanvasScaler '{}': reference resolution {} x {} is not usable; keeping {} x {}", NameOf(this),
                     r.x, r.y, reference_.x, reference_.y);
        return;
    }
    reference_ = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    if (!std::isfinite(m)) return;
    matchWidthOrHeight_ = std::clamp(m, 0.0f, 1.0f);
}

void CanvasScaler::SetScaleFactor(float s) {
    if (!(s > 0 && std::isfinite(s))) {
        Log::Warning("CanvasScaler '{}': scale factor {} is not usable; keeping {}", NameOf(this), s, scaleFactor_);
        return;
    }
    scaleFactor_ = s;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // A zero ratio has no finite logarithm, so an empty screen scales by 1.
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float wr = screen.x / reference_.x;
    const float hr = screen.y / reference_.y;
    switch (match_) {
        case ScreenMatchMode::Expand: return std::min(wr, hr);
        case ScreenMatchMode::Shrink: return std::max(wr, hr);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Averaging logarithms treats doubling and halving as equal steps. Ratios of 2 and 1 with a
    // match of 0.5 give exp2(0.5), about 1.41, not 1.5.
    const float blended = std::log2(wr) + (std::log2(hr) - std::log2(wr)) * matchWidthOrHeight_;
    return std::exp2(blended);
}

void CanvasScaler::Fields(FieldVisitor& v) {
    v("_uiScaleMode", mode_);
    Vector2 ref = reference_;
    v("_referenceResolution", ref);
    // A refused value leaves the old reference in place.
    if (ref != reference_) SetReferenceResolution(ref);
    v("_screenMatchMode", match_);
    float m = matchWidthOrHeight_;
    v("_matchWidthOrHeight", m);
    if (m != matchWidthOrHeight_) SetMatchWidthOrHeight(m);
    float s = scaleFactor_;
    v("_scaleFactor", s);
    if (s != scaleFactor_) SetScaleFactor(s);
}

}  // namespace eng
