#include "game/dressup/RegisterEffectsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/TextureEffectCache.h"
#include "game/dressup/ObjectsManager.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

void DrawOutline(const eng::SpriteDraw& d) {
    static eng::TextureEffectCache cache(64);
    const eng::Color fill = d.material ? d.material->GetColorOr("_OutlineColor", eng::Color::White()) : eng::Color::White();
    const float width = d.material ? d.material->GetFloatOr("_Width", 0.0f) : 0.0f;
    eng::Color tint = d.color;
    if (!d.texture) {  // no picture: a flat quad of the fill
        tint = eng::Color(fill.r, fill.g, fill.b, fill.a * d.color.a);
        eng::ShaderEffects::DrawDefault(d, nullptr, tint);
        return;
    }
    auto shape = cache.Get(*d.texture, eng::TextureEffectCache::KeyOf({fill.r, fill.g, fill.b, fill.a}),
                           [&fill](eng::PixelImage& img) {
                               const auto r = static_cast<std::uint8_t>(std::lround(fill.r * 255));
                               const auto g = static_cast<std::uint8_t>(std::lround(fill.g * 255));
                               const auto b = static_cast<std::uint8_t>(std::lround(fill.b * 255));
                               std::uint8_t* px = img.data();
                               const std::size_t n = static_cast<std::size_t>(img.width()) * img.height();
                               for (std::size_t i = 0; i < n; ++i, px += 4) {
                                   px[0] = r;
                                   px[1] = g;
                                   px[2] = b;
                                   px[3] = static_cast<std::uint8_t>(std::lround(px[3] * fill.a));
                               }
                           });
    if (!shape) return;
    const eng::Color white(1, 1, 1, d.color.a);
    if (width <= 0) {
        eng::ShaderEffects::DrawDefault(d, shape.get(), white);
        return;
    }
    // Eight copies around the sprite make an even edge at sticker sizes.
    constexpr float kDiag = 0.7071f;
    const std::array<eng::Vector3, 8> dirs{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                            {kDiag, kDiag, 0}, {-kDiag, kDiag, 0}, {kDiag, -kDiag, 0}, {-kDiag, -kDiag, 0}}};
    for (const eng::Vector3& dir : dirs) {
        eng::SpriteDraw moved{d.context, d.texture, d.corners, d.uvs, d.color, d.material, d.blend, d.sprite};
        for (eng::Vector3& c : moved.corners) c += dir * width;
        eng::ShaderEffects::DrawDefault(moved, shape.get(), white);
    }
}

}  // namespace

void RegisterEffectsTypes() {
    eng::ComponentRegistry::RegisterComponent<ObjectsManager>();
    eng::ShaderEffects::Register("Outline", DrawOutline);
}
