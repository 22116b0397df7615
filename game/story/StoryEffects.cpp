/*
 * Draws the two story shader effects and holds the colour and rectangle arithmetic behind them.
 * RegisterStoryEffects hands both draw functions to eng::ShaderEffects; each takes its settings
 * from the draw's material and ends in DrawDefault, directly or through DrawQuad when the quad
 * needs its own corners and uvs. Corners run lower left, lower right, upper right, upper left, and
 * the helpers depend on that order. The grey texture cache in DrawGrayScale is the one state kept
 * between draws.
 */
#include "game/story/StoryEffects.h"

#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureEffectCache.h"
#include "game/story/ModelScreenShot.h"
#include "game/story/StoryData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace story_effects {

Rgb GreyOf(Rgb c) {
    // Luminance, lifted towards the paper so an unreached story reads as a pencil sketch.
    const float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Compresses the range towards a light value: black ends near 70 and white near 249. The
    // smaller green and blue factors below then warm it, so white becomes about 249, 244, 234.
    const float g = lum * 0.7f + 235.0f * 0.3f;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return {byte(g), byte(g * 0.98f), byte(g * 0.94f)};
}

// The smaller scale lets both sides fit. A 200 × 100 picture in a 100 × 100 box scales by 0.5 and
// covers (0, 0.25, 1, 0.75). A zero or negative size gives the whole box, which also avoids
// dividing by zero.
eng::Vector4 FitInside(float w, float h, float bw, float bh) {
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return {0, 0, 1, 1};
    const float scale = std::min(bw / w, bh / h);
    const float fx = w * scale / bw, fy = h * scale / bh;
    return {(1 - fx) / 2, (1 - fy) / 2, (1 + fx) / 2, (1 + fy) / 2};
}

// The larger scale leaves no gap, and the overhang is cut equally on both sides. A 1280 × 720
// picture in a square box keeps 0.5625 of its width, so u runs from 0.21875 to 0.78125 and v from
// 0 to 1.
eng::Vector4 CropToFill(float w, float h, float bw, float bh) {
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return {0, 0, 1, 1};
    const float scale = std::max(bw / w, bh / h);
    const float fx = bw / (w * scale), fy = bh / (h * scale);
    return {(1 - fx) / 2, (1 - fy) / 2, (1 + fx) / 2, (1 + fy) / 2};
}

}  // namespace story_effects

namespace {

using story_effects::Rgb;

eng::Vector3 Lerp(const eng::Vector3& a, const eng::Vector3& b, float t) { return a + (b - a) * t; }
eng::Vector2 Lerp(const eng::Vector2& a, const eng::Vector2& b, float t) { return a + (b - a) * t; }

// A point of the quad at fractions (s, t) from its lower-left corner.
eng::Vector3 QuadPoint(const std::array<eng::Vector3, 4>& c, float s, float t) {
    return c[0] + (c[1] - c[0]) * s + (c[3] - c[0]) * t;
}

// Whole-texture uvs for the four corners, v running down the texture's rows; `crop` is the part
// that shows (u0, v0 from the lower left, u1, v1).
std::array<eng::Vector2, 4> WholeUvs(const eng::Vector4& crop = {0, 0, 1, 1}) {
    return {{{crop.x, 1 - crop.y}, {crop.z, 1 - crop.y}, {crop.z, 1 - crop.w}, {crop.x, 1 - crop.w}}};
}

// Carries over the context, material, blend and sprite of the original draw; just texture,
// corners, uvs and tint are replaced.
void DrawQuad(const eng::SpriteDraw& d, const eng::Texture* texture, const std::array<eng::Vector3, 4>& corners,
              const std::array<eng::Vector2, 4>& uvs, const eng::Color& tint) {
    eng::SpriteDraw part{d.context, texture, corners, uvs, tint, d.material, d.blend, d.sprite};
    eng::ShaderEffects::DrawDefault(part, texture, tint);
}

void DrawGrayScale(const eng::SpriteDraw& d) {
    static eng::TextureEffectCache cache(8u << 20);
    const eng::Material* m = d.material;
    const auto& c = d.corners;
    // The flag alone is not enough: without a capture texture the draw falls through to the
    // authored picture below.
    if (m && m->GetFloatOr(StoryData::IS_GET_NEW_IMAGE, 0) >= 0.5f) {
        const std::shared_ptr<eng::Texture> capture =
            m->HasProperty(StoryData::CAPTURE_TEXTURE) ? m->GetTexture(StoryData::CAPTURE_TEXTURE) : nullptr;
        if (capture) {
            // Edge lengths of the quad stand for the frame's size. Their unit need not match the
            // capture's pixels, since CropToFill depends only on the two proportions.
            const float w = glm::length(c[1] - c[0]), h = glm::length(c[3] - c[0]);
            const eng::Vector4 crop = story_effects::CropToFill(static_cast<float>(capture->width()),
                                                                static_cast<float>(capture->height()), w, h);
            DrawQuad(d, capture.get(), c, WholeUvs(crop), d.color);
            return;
        }
    }
    // No material, or one without the property, counts as fully coloured, so the grey copy is not
    // requested for it.
    const float fill = std::clamp(m ? m->GetFloatOr(StoryData::FILL_AMOUNT, 1) : 1.0f, 0.0f, 1.0f);
    if (!d.texture || fill >= 1) {
        eng::ShaderEffects::DrawDefault(d, d.texture, d.color);
        return;
    }
    // The callback greys the pixels in place, four bytes at a time, and leaves the fourth byte of
    // each as it was.
    auto grey = cache.Get(*d.texture, 0, [](eng::PixelImage& img) {
        std::uint8_t* px = img.data();
        const std::size_t n = static_cast<std::size_t>(img.width()) * img.height();
        for (std::size_t i = 0; i < n; ++i, px += 4) {
            const Rgb g = story_effects::GreyOf({px[0], px[1], px[2]});
            px[0] = g.r;
            px[1] = g.g;
            px[2] = g.b;
        }
    });
    // Grey goes down first over the whole quad, then the coloured strip on top. Corners and uvs
    // are cut at the same fraction, so at a fill of 0.25 the left quarter shows its own quarter of
    // the texture, unstretched.
    eng::ShaderEffects::DrawDefault(d, grey ? grey.get() : d.texture, d.color);
    if (fill <= 0) return;
    // The coloured part, from the picture's left edge to the fill.
    const std::array<eng::Vector3, 4> corners{c[0], Lerp(c[0], c[1], fill), Lerp(c[3], c[2], fill), c[3]};
    const auto& uv = d.uvs;
    const std::array<eng::Vector2, 4> uvs{uv[0], Lerp(uv[0], uv[1], fill), Lerp(uv[3], uv[2], fill), uv[3]};
    DrawQuad(d, d.texture, corners, uvs, d.color);
}

void DrawPhotograph(const eng::SpriteDraw& d) {
    const eng::Material* m = d.material;
    eng::ShaderEffects::DrawDefault(d, d.texture, d.color);  // the card
    const std::shared_ptr<eng::Texture> shot = m && m->HasProperty(ModelScreenShot::SCREEN_SHOT_PROPERTY)
                                                   ? m->GetTexture(ModelScreenShot::SCREEN_SHOT_PROPERTY)
                                                   : nullptr;
    if (!shot) return;
    const eng::Vector4 window = m->HasProperty("_PhotoRect") ? m->GetVector("_PhotoRect") : story_effects::kPhotoRect;
    const auto& c = d.corners;
    const float cardW = glm::length(c[1] - c[0]), cardH = glm::length(c[3] - c[0]);
    const float bw = (window.z - window.x) * cardW, bh = (window.w - window.y) * cardH;
    const eng::Vector4 fit =
        story_effects::FitInside(static_cast<float>(shot->width()), static_cast<float>(shot->height()), bw, bh);
    // FitInside answers in fractions of the window; this maps them back to fractions of the card.
    // With a window from 0.1 to 0.9, a fit.x of 0.25 lands at 0.3.
    const float x0 = window.x + (window.z - window.x) * fit.x, x1 = window.x + (window.z - window.x) * fit.z;
    const float y0 = window.y + (window.w - window.y) * fit.y, y1 = window.y + (window.w - window.y) * fit.w;
    const std::array<eng::Vector3, 4> corners{QuadPoint(c, x0, y0), QuadPoint(c, x1, y0), QuadPoint(c, x1, y1),
                                              QuadPoint(c, x0, y1)};
    // Multiplying by the sprite's own colour keeps the photograph fading together with its card.
    const eng::Color& t = story_effects::kPrintTint;
    const eng::Color tint(d.color.r * t.r, d.color.g * t.g, d.color.b * t.b, d.color.a * t.a);
    DrawQuad(d, shot.get(), corners, WholeUvs(), tint);
}

}  // namespace

void RegisterStoryEffects() {
    eng::ShaderEffects::Register(std::string(StoryData::SHADER_NAME), DrawGrayScale);
    eng::ShaderEffects::Register(story_effects::PHOTOGRAPH_SHADER, DrawPhotograph);
}
