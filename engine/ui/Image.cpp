/*
 * Builds the triangles for a sprite or flat-colour rectangle and loads the settings behind them.
 * PopulateMesh reads the RectTransform's rectangle, has the sprite prepared for the density at
 * which it will be shown, then takes its texture and UV range and hands them to one of three
 * paths: a plain quad, a nine-part grid or a partial fill. The helpers work in fractions of the
 * rectangle and apply the same fractions to the UVs, so geometry and picture are cut together.
 * Values arriving through Fields go through the checking setters where a range matters.
 */
#include "engine/ui/Image.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

Vector2 UvAt(Vector2 uv0, Vector2 uv1, float fx, float fy) {
    return {uv0.x + (uv1.x - uv0.x) * fx, uv0.y + (uv1.y - uv0.y) * fy};
}

void Quad(UiMesh& mesh, const Texture* tex, float x0, float y0, float x1, float y1, Vector2 uvA, Vector2 uvB,
          const Color& color) {
    // Empty or inverted pieces are dropped here, so callers can pass zero-width borders without
    // testing them first.
    if (x1 <= x0 || y1 <= y0) return;
    mesh.AddQuad(tex, {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}},
                 {Vector2{uvA.x, uvA.y}, Vector2{uvA.x, uvB.y}, Vector2{uvB.x, uvB.y}, Vector2{uvB.x, uvA.y}}, color);
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign of its input, so -405 becomes -45 and then 315. The result lies in
    // 0..360 for finite input.
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        Log::Warning("Image '{}': fill amount is not a number; ignored", gameObject() ? gameObject()->name() : "?");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetFillOrigin(int origin) {
    // The origin is checked against the method in force at the time of the call, so the method has
    // to be set first: origin 3 is accepted for Radial360 but becomes 0 for Horizontal.
    const int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    if (origin < 0 || origin >= count) {
        Log::Warning("Image '{}': fill origin {} does not exist for this fill method; using 0",
                     gameObject() ? gameObject()->name() : "?", origin);
        origin = 0;
    }
    fillOrigin_ = origin;
}

Vector2 Image::nativeSize() const {
    if (!sprite_) return {0, 0};
    return sprite_->size() * kReferencePixelsPerUnit;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite_) return;
    // Bringing the anchors together makes their span zero, so the size delta set next is the whole
    // size. A sprite of 2 by 1 units gives 200 by 100.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

Rect Image::DrawnRect(const Rect& r) const {
    if (!preserveAspect_ || !sprite_) return r;
    const Vector2 s = sprite_->size();
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = s.x / s.y;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2(0.5f);
    Rect out = r;
    // The axis with room to spare shrinks and the pivot decides how the slack is split. A 2:1
    // sprite in a 100 by 100 rectangle gets height 50, and with pivot y 0.5 it moves up by 25.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;

    const Texture* tex = nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (sprite_) {
        const Vector2 s = sprite_->size();
        if (s.x > 0 && s.y > 0 && pixelsPerUnit > 0) {
            // The more stretched axis sets the density. A 100 by 100 sprite in a 200 by 100
            // rectangle at 1.5 pixels per unit needs max(2, 1) * 1.5 = 3. The texture and UVs are
            // read only after EnsureResolution, so they match the state it leaves.
            const float density = std::max(r.width / s.x, r.height / s.y) * pixelsPerUnit;
            sprite_->EnsureResolution(density);
            forecast_.Observe(*sprite_, density, nullptr);
        }
        tex = sprite_->texture().get();
        uv0 = sprite_->uvMin();
        uv1 = sprite_->uvMax();
    }
    switch (type_) {
        case Type::Sliced:
            // With no sprite or no positive border there is nothing to slice, so the image falls
            // through to a single quad over the full rectangle.
            if (sprite_ && (border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0)) {
                Sliced(mesh, tex, r, uv0, uv1);
                return;
            }
            break;
        case Type::Filled: Filled(mesh, tex, DrawnRect(r), uv0, uv1); return;
        case Type::Simple: break;
    }
    const Rect d = type_ == Type::Simple ? DrawnRect(r) : r;
    Quad(mesh, tex, d.xMin(), d.yMin(), d.xMax(), d.yMax(), uv0, uv1, color_);
}

void Image::Sliced(UiMesh& mesh, const Texture* tex, const Rect& r, Vector2 uv0, Vector2 uv1) const {
    const Vector2 pixels = sprite_->size() * sprite_->pixelsPerUnit();  // the sprite's authored pixels
    // Borders are given in sprite pixels. At 200 pixels per unit a border of 20 becomes 20 * 100 /
    // 200 = 10 interface units.
    const float toUnits = kReferencePixelsPerUnit / sprite_->pixelsPerUnit();
    float left = std::max(0.0f, border_.x) * toUnits, bottom = std::max(0.0f, border_.y) * toUnits;
    float right = std::max(0.0f, border_.z) * toUnits, top = std::max(0.0f, border_.w) * toUnits;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
        // Borders of 60 and 40 in a width of 50 scale by 0.5 to 30 and 20. The middle column then
        // has no width and Quad drops it.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The UV cuts come from the unshrunk border, so a shrunken border still shows its whole strip
    // of the sprite, squeezed.
    const float fu[4] = {0, pixels.x > 0 ? border_.x / pixels.x : 0, pixels.x > 0 ? 1 - border_.z / pixels.x : 1, 1};
    const float fv[4] = {0, pixels.y > 0 ? border_.y / pixels.y : 0, pixels.y > 0 ? 1 - border_.w / pixels.y : 1, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            Quad(mesh, tex, xs[x], ys[y], xs[x + 1], ys[y + 1], UvAt(uv0, uv1, fu[x], fv[y]),
                 UvAt(uv0, uv1, fu[x + 1], fv[y + 1]), color_);
        }
    }
}

void Image::Filled(UiMesh& mesh, const Texture* tex, const Rect& r, Vector2 uv0, Vector2 uv1) const {
    const float a = fillAmount_;
    if (a <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float f0x = 0, f1x = 1, f0y = 0, f1y = 1;
        // For the straight fills origin 1 means right or top. An amount of 0.25 from the right
        // covers fractions 0.75 to 1, and cutting the UVs alike reveals the picture instead of
        // squashing it.
        const bool fromEnd = fillOrigin_ == 1;
        if (fillMethod_ == FillMethod::Horizontal) {
            if (fromEnd)
                f0x = 1 - a;
            else
                f1x = a;
        } else {
            if (fromEnd)
                f0y = 1 - a;
            else
                f1y = a;
        }
        Quad(mesh, tex, r.xMin() + r.width * f0x, r.yMin() + r.height * f0y, r.xMin() + r.width * f1x,
             r.yMin() + r.height * f1y, UvAt(uv0, uv1, f0x, f0y), UvAt(uv0, uv1, f1x, f1y), color_);
        return;
    }
    if (a >= 1) {
        Quad(mesh, tex, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv0, uv1, color_);
        return;
    }
    // Radial: a fan from the centre over the wedge of the square swept from the origin's side.
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = a * 360.0f;
    auto onSquare = [](float degrees) {
        const float rad = degrees * math::kDeg2Rad;
        const Vector2 d{std::cos(rad), std::sin(rad)};
        // Dividing by the larger component moves a point from the unit circle to the edge of the
        // square: 45 degrees gives (1, 1). That component is at least about 0.7, so the divisor is
        // never zero.
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    std::vector<std::pair<float, Vector2>> boundary;  // (sweep offset, point in -1..1)
    boundary.push_back({0.0f, onSquare(start)});
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Offsets are measured from the start in the direction of the sweep. For origin 0,
        // clockwise and amount 0.25, start is -90 and sweep 90; the corner at 225 has offset 45
        // and is kept, while the others, at 135, 225 and 315, are left out. The wedge is the
        // bottom-left quarter.
        const float off = Wrap360(dir > 0 ? corner - start : start - corner);
        if (off > 0 && off < sweep) boundary.push_back({off, onSquare(corner)});
    }
    boundary.push_back({sweep, onSquare(start + dir * sweep)});
    // Corners are visited by angle, not by offset, and the fan joins neighbouring points, so they
    // must be in sweep order.
    std::sort(boundary.begin(), boundary.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    std::vector<UiMesh::Vertex> verts;
    std::vector<int> idx;
    auto vertexAt = [&](Vector2 p) {
        const float fx = (p.x + 1) * 0.5f, fy = (p.y + 1) * 0.5f;
        return UiMesh::Vertex{{r.xMin() + r.width * fx, r.yMin() + r.height * fy}, color_, UvAt(uv0, uv1, fx, fy)};
    };
    verts.push_back(vertexAt({0, 0}));
    for (const auto& b : boundary) verts.push_back(vertexAt(b.second));
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    mesh.AddTriangles(tex, verts, idx);
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("_sprite", sprite_);
    v("_type", type_);
    v("_preserveAspect", preserveAspect_);
    v("_fillMethod", fillMethod_);
    // The visitor works on copies of the amount and origin so that changed values pass through the
    // setters. The fill method is visited earlier because SetFillOrigin checks against it.
    float amount = fillAmount_;
    v("_fillAmount", amount);
    if (amount != fillAmount_) {
        if (!(amount >= 0 && amount <= 1)) {
            Log::Warning("Image '{}': fill amount {} is outside 0..1; clamped",
                         gameObject() ? gameObject()->name() : "?", amount);
        }
        SetFillAmount(amount);
    }
    int origin = fillOrigin_;
    v("_fillOrigin", origin);
    if (origin != fillOrigin_) SetFillOrigin(origin);
    v("_fillClockwise", fillClockwise_);
    v("_border", border_);
    v("_fillCenter", fillCenter_);
}

}  // namespace eng
