#include "game/dressup/RegisterEffectsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/TextureEffectCache.h"
#include "game/battle/ItemInspector.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story/ChatBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

void DrawOutline(const eng::SpriteDraw& d) {
    static eng::TextureEffectCache cache(8u << 20);
    const eng::Color fill =
        d.material ? d.material->GetColorOr("_OutlineColor", eng::Color::White()) : eng::Color::White();
    const float width = d.material ? d.material->GetFloatOr("_Width", 0.0f) : 0.0f;
    eng::Color tint = d.color;
    if (!d.texture) {  // no picture: a flat quad of the fill
        tint = eng::Color(fill.r, fill.g, fill.b, fill.a * d.color.a);
        eng::ShaderEffects::DrawDefault(d, nullptr, tint);
        return;
    }
    auto shape = cache.Get(*d.texture, eng::TextureEffectCache::KeyOf({fill.r, fill.g, fill.b, fill.a}),
                           [fill](eng::PixelImage& img) {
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
    const std::array<eng::Vector3, 8> dirs{{{1, 0, 0},
                                            {-1, 0, 0},
                                            {0, 1, 0},
                                            {0, -1, 0},
                                            {kDiag, kDiag, 0},
                                            {-kDiag, kDiag, 0},
                                            {kDiag, -kDiag, 0},
                                            {-kDiag, -kDiag, 0}}};
    for (const eng::Vector3& dir : dirs) {
        eng::SpriteDraw moved{d.context, d.texture, d.corners, d.uvs, d.color, d.material, d.blend, d.sprite};
        for (eng::Vector3& c : moved.corners) c += dir * width;
        eng::ShaderEffects::DrawDefault(moved, shape.get(), white);
    }
}

// The hand skins: the pose sprite is drawn in greys (its shading); the material's "_MainTex" is a
// colour map laid over the sprite's rectangle (skin tone, cuff). Grey pixels take the map's colour
// darkened by their shade; white cut-out edges and coloured details keep their own colours.
// "_Opacity" fades it like the tutorial pointer's other materials.
void DrawHandSkin(const eng::SpriteDraw& d) {
    static eng::TextureEffectCache cache(4u << 20);
    const eng::Material* m = d.material;
    eng::Color tint = d.color;
    if (m) {
        const eng::Color c = m->GetColorOr("_Color", eng::Color::White());
        tint = eng::Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a * m->GetFloatOr("_Opacity", 1.0f));
    }
    const std::shared_ptr<eng::Texture> skin = m ? m->mainTexture() : nullptr;
    if (!d.texture || !skin) {
        eng::ShaderEffects::DrawDefault(d, d.texture, tint);
        return;
    }
    float u0 = d.uvs[0].x, u1 = u0, v0 = d.uvs[0].y, v1 = v0;
    for (const eng::Vector2& uv : d.uvs) {
        u0 = std::min(u0, uv.x);
        u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y);
        v1 = std::max(v1, uv.y);
    }
    const std::uint64_t key = eng::TextureEffectCache::KeyOf({u0, v0, u1, v1}) ^
                              (static_cast<std::uint64_t>(skin->GetInstanceID()) << 20) ^
                              (skin->contentVersion() << 44);
    // Kept with the copy to remake it: holds the skin, not a reference to this draw.
    auto dressed = cache.Get(*d.texture, key, [skin, u0, u1, v0, v1](eng::PixelImage& img) {
        eng::PixelImage skinCopy;
        const eng::PixelImage* map = skin->pixels();
        if (!map) {
            skinCopy = skin->ReadPixels();
            map = &skinCopy;
        }
        if (map->empty()) return;
        const int w = img.width(), h = img.height();
        const float du = std::max(u1 - u0, 1e-6f), dv = std::max(v1 - v0, 1e-6f);
        for (int y = 0; y < h; ++y) {
            const float t = std::clamp(((y + 0.5f) / h - v0) / dv, 0.0f, 1.0f);
            const int sy = std::min(map->height() - 1, static_cast<int>(t * map->height()));
            std::uint8_t* px = img.data() + static_cast<std::size_t>(y) * img.pitch();
            for (int x = 0; x < w; ++x, px += 4) {
                if (px[3] == 0) continue;
                const int hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
                const int shade = (px[0] + px[1] + px[2]) / 3;
                if (hi - lo > 12 || shade >= 250) continue;
                const float s = std::clamp(((x + 0.5f) / w - u0) / du, 0.0f, 1.0f);
                const int sx = std::min(map->width() - 1, static_cast<int>(s * map->width()));
                const std::uint8_t* c = map->data() + static_cast<std::size_t>(sy) * map->pitch() + sx * 4;
                const float f = std::min(1.0f, shade / 240.0f);
                for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(c[k] * f));
            }
        }
    });
    // The colour map is read, never drawn: its pixels are made again for the next copy.
    skin->DropPixels();
    if (!dressed) return;
    eng::ShaderEffects::DrawDefault(d, dressed.get(), tint);
}

// The doll's photograph: the picture under "_ScreenShot" fills the sprite's quad; until one is
// set, the sprite itself (a blank card) shows.
void DrawScreenShot(const eng::SpriteDraw& d) {
    const std::shared_ptr<eng::Texture> shot =
        d.material && d.material->HasProperty("_ScreenShot") ? d.material->GetTexture("_ScreenShot") : nullptr;
    if (!shot) {
        eng::ShaderEffects::DrawDefault(d, d.texture, d.color);
        return;
    }
    eng::SpriteDraw whole{d.context, shot.get(), d.corners, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
                          d.color,   d.material, d.blend,   d.sprite};
    eng::ShaderEffects::DrawDefault(whole, shot.get(), d.color);
}

}  // namespace

void RegisterEffectsTypes() {
    eng::ComponentRegistry::RegisterComponent<ObjectsManager>();
    eng::ComponentRegistry::RegisterComponent<ChatBox>();
    eng::ComponentRegistry::RegisterComponent<ItemInspector>();
    // These strings are the names the effects are registered under, so a rename must be matched
    // wherever the effect is asked for.
    eng::ShaderEffects::Register("Outline", DrawOutline);
    eng::ShaderEffects::Register("HandSkin", DrawHandSkin);
    eng::ShaderEffects::Register("ScreenShot", DrawScreenShot);
}
