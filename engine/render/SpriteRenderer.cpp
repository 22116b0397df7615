/*
 * Turns a sprite and its object's transform into one textured quad and hands it to the shader
 * effects. Drawing, preparing and digesting all start from WorldCorners, so they agree on where
 * the quad lies. Draw and Prepare also share the same culling and density, so a picture prepared
 * ahead can match the one a draw asks for. Enabling registers the renderer with the render
 * pipeline and disabling takes it out again.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SpriteRenderer::SetSortingLayerID(int id) { sortingLayerId_ = id; }

std::string SpriteRenderer::sortingLayerName() const { return SortingLayers::NameOf(sortingLayerId_); }

void SpriteRenderer::SetSortingLayerName(std::string_view name) { sortingLayerId_ = SortingLayers::IdOf(name); }

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    const Transform* t = transform();
    const Matrix4x4 m = t ? t->localToWorldMatrix() : Matrix4x4(1.0f);
    const Vector2 size = sprite_ ? sprite_->size() : Vector2(0, 0);
    const Vector2 pivot = sprite_ ? sprite_->pivot() : Vector2(0.5f, 0.5f);
    // The pivot lands on the local origin: a 2 x 1 sprite with pivot (0.5, 0) spans x -1..1 and y
    // 0..1 before the matrix.
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
}

int SpriteRenderer::drawLayer() const { return gameObject() ? gameObject()->layer() : 0; }

float SpriteRenderer::SortDepth(const Camera& camera) const {
    const Transform* ct = camera.transform();
    const Transform* t = transform();
    if (!ct || !t) return 0.0f;
    // Depth along the view direction, not straight-line distance: an object 10 ahead and 3 to the
    // side gives 10, and one behind the camera gives a negative depth.
    return glm::dot(t->position() - ct->position(), ct->forward());
}

void SpriteRenderer::Draw(const DrawContext& context) {
    if (!sprite_) return;
    const auto corners = WorldCorners();
    if (context.Culls(corners)) return;
    if (sprite_->isVector()) {
        const float density = DrawnDensity(context, corners);
        // Must come before texture(), uvMin() and uvMax(): a new rasterization can replace the
        // texture and change the rectangle they describe. Culled sprites have already returned, so
        // they cost no pixels.
        sprite_->EnsureResolution(density);
        forecast_.Observe(*sprite_, density, context.camera);
    }
    const Texture* tex = sprite_->texture().get();
    Vector2 lo = sprite_->uvMin(), hi = sprite_->uvMax();
    // Swapping texture coordinates mirrors the picture within its quad; the corners, and so the
    // pivot, stay put.
    if (flipX_) std::swap(lo.x, hi.x);
    if (flipY_) std::swap(lo.y, hi.y);
    SpriteDraw draw{context};
    draw.texture = tex;
    draw.corners = corners;
    draw.uvs = {Vector2(lo.x, lo.y), Vector2(hi.x, lo.y), Vector2(hi.x, hi.y), Vector2(lo.x, hi.y)};
    draw.color = color_;
    draw.material = material_.get();
    draw.sprite = sprite_.get();
    ShaderEffects::Draw(draw);
}

void SpriteRenderer::Prepare(const DrawContext& context, std::uint64_t holdFrames) {
    if (!sprite_ || !sprite_->isVector()) return;
    const auto corners = WorldCorners();
    if (context.Culls(corners)) return;
    sprite_->PrepareResolution(DrawnDensity(context, corners), holdFrames);
}

float SpriteRenderer::DrawnDensity(const DrawContext& context, const std::array<Vector3, 4>& corners) const {
    const Vector3 scale = transform()->lossyScale();
    // The larger scale wins so that neither axis runs short of pixels: scale (2, -3) at 50 pixels
    // per unit asks for 150.
    const float s = std::max(std::abs(scale.x), std::abs(scale.y));
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return context.PixelsPerUnitAt(centre) * s;
}

std::uint64_t SpriteRenderer::LayerDigest(const DrawContext& context, float& pixelArea) const {
    if (!sprite_) return 0;
    const auto corners = WorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::uint64_t h = HashMix(0, sprite_->GetInstanceID());
    for (const Vector3& p : corners) {
        const Vector4 c = context.worldToPixel * Vector4(p, 1.0f);
        // A corner at or behind the camera plane has no usable pixel position, so there is no
        // digest. The negated test also catches NaN.
        if (!(c.w > 1e-6f)) return 0;
        x0 = std::min(x0, c.x / c.w);
        x1 = std::max(x1, c.x / c.w);
        y0 = std::min(y0, c.y / c.w);
        y1 = std::max(y1, c.y / c.w);
        // World positions are hashed, not projected ones, so the digest does not reflect camera
        // movement.
        for (int k = 0; k < 3; ++k) h = HashMix(h, p[k]);
    }
    const RectInt& v = context.viewport;
    const float w = std::min(x1, static_cast<float>(v.x + v.w)) - std::max(x0, static_cast<float>(v.x));
    const float hgt = std::min(y1, static_cast<float>(v.y + v.h)) - std::max(y0, static_cast<float>(v.y));
    // Area of the quad's bounding box inside the viewport. Both sides are tested because a quad
    // outside on both axes has two negative extents, whose product would be positive.
    pixelArea = w > 0 && hgt > 0 ? w * hgt : 0.0f;
    // currentTexture() rather than texture(), so that taking a digest never rasterizes.
    const Texture* tex = sprite_->currentTexture();
    h = HashMix(h, tex ? tex->GetInstanceID() : 0);
    h = HashMix(h, tex ? tex->contentVersion() : 0);
    h = HashMix(h, tex ? static_cast<std::uint64_t>(tex->filterMode()) : 0);
    h = HashMix(h, sprite_->rasterPixelsPerUnit());
    for (const float c : {color_.r, color_.g, color_.b, color_.a}) h = HashMix(h, c);
    h = HashMix(h, std::uint64_t{flipX_} | (std::uint64_t{flipY_} << 1));
    if (material_) h = HashMix(h, material_->DrawDigest());
    // 0 is kept for "no digest", so a hash that happens to be 0 becomes 1.
    return h ? h : 1;
}

void SpriteRenderer::OnEnable() { Engine::Current().Service<RenderPipeline>().Register(this); }

void SpriteRenderer::OnDisable() {
    if (auto* p = Engine::Current().FindService<RenderPipeline>()) p->Unregister(this);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    v("_sprite", sprite_);
    v("_color", color_);
    v("_flipX", flipX_);
    v("_flipY", flipY_);
    std::string layer = sortingLayerName();
    v("_sortingLayer", layer);
    // The id is stored but the name is visited. It is looked up again only when the visitor
    // changed the name, so merely reading the fields leaves the id alone.
    if (layer != sortingLayerName()) SetSortingLayerName(layer);
    v("_sortingOrder", sortingOrder_);
    v("_material", material_);
}

}  // namespace eng
