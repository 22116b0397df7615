/*
 * Default behaviour shared by drawn elements: finding their rectangle and root canvas, hit testing
 * and field visiting.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    Canvas* c = GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

// Edges count as inside, so a point on an edge shared by two elements hits both. Without a
// RectTransform nothing is hit.
bool Graphic::Raycast(Vector2 localPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() && localPoint.y <= r.yMax();
}

void Graphic::Fields(FieldVisitor& v) {
    v("_color", color_);
    v("_raycastTarget", raycastTarget_);
    v("_material", material_);
}

}  // namespace eng
