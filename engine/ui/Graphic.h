#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/UiMesh.h"

#include <memory>

namespace eng {

class Canvas;
class Material;
class RectTransform;

// Base of the drawn interface elements (Image, Text): a colour, whether it takes pointer
// raycasts, and the mesh it draws in its rectangle. Content: "_color", "_raycastTarget",
// "_material" (a material path; its shader effect draws each quad of the mesh, none or the
// default shader draws the mesh as it is).
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Multiplies the colour when drawn, apart from color() so press feedback and colour tweens
    // do not fight. Not saved.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // Shared like a sprite renderer's: changing it changes every element using it.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    RectTransform* rectTransform() const;
    // The root canvas that draws this element; null outside any canvas.
    Canvas* canvas() const;

    // The mesh in local space; pixelsPerUnit is how many target pixels one local unit covers,
    // for sharp text and vector sprites.
    virtual void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) = 0;
    // Whether a local point hits this element (its rectangle by default).
    virtual bool Raycast(Vector2 localPoint) const;

    void Fields(FieldVisitor& v) override;

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    std::shared_ptr<Material> material_;
};

}  // namespace eng
