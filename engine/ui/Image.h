#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/RasterForecast.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>

namespace eng {

// Draws a sprite (or flat colour without one) in its rectangle: whole (Simple), nine-sliced by
// a border (Sliced), or partly filled (Filled: horizontal, vertical or radial, by fillAmount
// from fillOrigin). Content: "_sprite", "_color", "_raycastTarget", "_type", "_preserveAspect",
// "_fillMethod", "_fillAmount", "_fillOrigin", "_fillClockwise", "_border" (left, bottom,
// right, top in sprite pixels), "_fillCenter".
class Image : public Graphic, public ILayoutElement {
    ENG_TYPE(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right, Top, Left.
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    Vector4 border() const { return border_; }
    void SetBorder(Vector4 b) { border_ = b; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }

    // The sprite's size in interface units (its authored pixels at 100 pixels per unit).
    Vector2 nativeSize() const;
    // Sizes the rectangle to the sprite.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override { return nativeSize().x; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return nativeSize().y; }

    void Fields(FieldVisitor& v) override;

private:
    Rect DrawnRect(const Rect& r) const;
    void Sliced(UiMesh& mesh, const Texture* tex, const Rect& r, Vector2 uv0, Vector2 uv1) const;
    void Filled(UiMesh& mesh, const Texture* tex, const Rect& r, Vector2 uv0, Vector2 uv1) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    Vector4 border_{0, 0, 0, 0};
    bool fillCenter_ = true;
    RasterForecast forecast_;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::Image::Type, "Simple", "Sliced", "Filled");
ENG_ENUM_NAMES(eng::Image::FillMethod, "Horizontal", "Vertical", "Radial360");
