#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/IDrawable.h"
#include "engine/render/Material.h"
#include "engine/render/RasterForecast.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace eng {

// Draws a sprite as a quad through its object's world matrix. Content fields: "_sprite" (sprite
// path), "_color", "_flipX", "_flipY", "_sortingLayer" (layer name), "_sortingOrder",
// "_material" (material path; none draws with "Sprites/Default").
class SpriteRenderer : public Behaviour, public IDrawable {
    ENG_TYPE(SpriteRenderer)
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    // Shared: changing it changes every renderer that uses it.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // World-space corners of the drawn quad (lower-left, lower-right, upper-right, upper-left);
    // all at the object's position without a sprite.
    std::array<Vector3, 4> WorldCorners() const;

    // IDrawable
    int drawLayer() const override;
    int sortingLayer() const override { return sortingLayerId_; }
    int sortingOrder() const override { return sortingOrder_; }
    float SortDepth(const Camera& camera) const override;
    void Draw(const DrawContext& context) override;
    void Prepare(const DrawContext& context, std::uint64_t holdFrames) override;
    // The sprite, its texture, the corners, colour, flips and the material's DrawDigest: the
    // shader effects draw from nothing else.
    std::uint64_t LayerDigest(const DrawContext& context, float& pixelArea) const override;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The density a vector sprite is drawn at with these corners.
    float DrawnDensity(const DrawContext& context, const std::array<Vector3, 4>& corners) const;

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    std::shared_ptr<Material> material_;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    RasterForecast forecast_;
};

}  // namespace eng
