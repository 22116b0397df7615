/*
 * Draws two sprite effects: a picture cut along a slanted line, and a vertical blur. For the cut,
 * SplitEdge gives the line, Clip trims the unit square against it, and DrawPolygon maps the
 * remaining fractions onto the sprite's corners and uvs. For the blur, BlurRadius turns the amount
 * into whole pixels, BlurColumns smears the image, and a cache shared by all DrawBlur calls holds
 * results by texture and radius. RegisterBattleEffects ties both draw functions to their shader
 * names.
 */
#include "game/battle/BattleEffects.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureEffectCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace battle_effects {

namespace {

// Keeps the part of a convex polygon where f >= 0 (f linear).
std::vector<eng::Vector2> Clip(const std::vector<eng::Vector2>& poly, const std::function<float(eng::Vector2)>& f) {
    std::vector<eng::Vector2> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const eng::Vector2 a = poly[i], b = poly[(i + 1) % n];
        // A point on the line counts as outside, so a side that only touches it keeps nothing.
        constexpr float kEps = 1e-6f;
        const float fa = f(a), fb = f(b);
        if (fa > kEps) out.push_back(a);
        // An edge that changes sides gets a new corner where f reaches zero. With fa = 0.3 and fb
        // = -0.1 that is 0.3 / 0.4, three quarters of the way from a to b. The two values differ
        // whenever this runs, so the divisor is not zero.
        if ((fa > kEps) != (fb > kEps)) out.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    return out;
}

const std::vector<eng::Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Positive on the kept side of the line.
float KeptSide(float percent, int side, eng::Vector2 p) {
    const float d = SplitEdge(percent, p.y) - p.x;
    return side == 0 ? d : -d;
}

}  // namespace

float SplitEdge(float percent, float t) {
    const float p = std::clamp(percent, 0.0f, 1.0f);
    // The last term leans the line by SLANT over the height. At percent 0 it runs from -0.35 at
    // the bottom to 0 at the top, at percent 1 from 1 to 1.35, so at either end it lies just
    // outside the square and one half keeps nothing.
    return -SLANT / 2 + p * (1 + SLANT) + (t - 0.5f) * SLANT;
}

std::vector<eng::Vector2> KeptPart(float percent, int side) {
    return Clip(kSquare, [&](eng::Vector2 p) { return KeptSide(percent, side, p); });
}

std::vector<eng::Vector2> LineBand(float percent, int side, float thickness) {
    if (!(thickness > 0)) return {};
    std::vector<eng::Vector2> band = KeptPart(percent, side);
    // KeptSide grows with the horizontal distance from the line, so this second cut drops whatever
    // lies farther away than the thickness.
    return Clip(band, [&](eng::Vector2 p) { return thickness - KeptSide(percent, side, p); });
}

int BlurRadius(float amount, int height) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    // Rounding to whole steps limits how many blurred copies one texture can need. Amount 0.5 at
    // height 512 gives step 4, then 4 / 8 * 0.08 * 512 = 20.48, a radius of 20.
    const int step = static_cast<int>(std::lround(a * BLUR_STEPS));
    return static_cast<int>(std::lround(static_cast<float>(step) / BLUR_STEPS * MAX_BLUR * height));
}

}  // namespace battle_effects

namespace {

using namespace battle_effects;

// A point of the quad at fractions (s, t) from its lower-left corner, and its uv.
eng::Vector3 QuadPoint(const std::array<eng::Vector3, 4>& c, eng::Vector2 f) {
    const eng::Vector3 bottom = c[0] + (c[1] - c[0]) * f.x;
    const eng::Vector3 top = c[3] + (c[2] - c[3]) * f.x;
    return bottom + (top - bottom) * f.y;
}
eng::Vector2 QuadUv(const std::array<eng::Vector2, 4>& uv, eng::Vector2 f) {
    const eng::Vector2 bottom = uv[0] + (uv[1] - uv[0]) * f.x;
    const eng::Vector2 top = uv[3] + (uv[2] - uv[3]) * f.x;
    return bottom + (top - bottom) * f.y;
}

void DrawPolygon(const eng::SpriteDraw& d, const eng::Texture* texture, const std::vector<eng::Vector2>& poly,
                 const eng::Color& color) {
    if (poly.size() < 3) return;
    std::vector<eng::DrawContext::Vertex> verts;
    verts.reserve(poly.size());
    for (const eng::Vector2& f : poly) verts.push_back({QuadPoint(d.corners, f), color, QuadUv(d.uvs, f)});
    std::vector<int> indices;
    // A fan from corner 0 fills the shape only because Clip keeps it convex; four corners give 0 1
    // 2 and 0 2 3.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    d.context.DrawTriangles(texture, verts, indices, d.blend);
}

void DrawSplit(const eng::SpriteDraw& d) {
    const eng::Material* m = d.material;
    const float percent = m ? m->GetFloatOr(PERCENT, 0.5f) : 0.5f;
    const int side = m && m->GetFloatOr(SIDE, 0) >= 0.5f ? 1 : 0;
    const float thickness = m ? m->GetFloatOr(THICKNESS, 0) : 0.0f;
    DrawPolygon(d, d.texture, KeptPart(percent, side), d.color);
    eng::Color line = m ? m->GetColorOr(LINE_COLOR, eng::Color::White()) : eng::Color::White();
    line.a *= d.color.a;
    DrawPolygon(d, nullptr, LineBand(percent, side, thickness), line);
}

// Smears every column of the picture over 2r + 1 rows (edges clamped).
void BlurColumns(eng::PixelImage& img, int r) {
    const int w = img.width(), h = img.height();
    if (r <= 0 || w == 0 || h == 0) return;
    std::vector<std::uint8_t> column(static_cast<std::size_t>(h) * 4);
    std::uint8_t* px = img.data();
    const int pitch = img.pitch();
    const int span = 2 * r + 1;
    for (int x = 0; x < w; ++x) {
        // The column is copied first because the result is written over the source, and later rows
        // still need the unblurred values above them.
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < 4; ++k) column[y * 4 + k] = px[y * pitch + x * 4 + k];
        std::array<int, 4> sum{};
        auto at = [&](int y, int k) { return static_cast<int>(column[std::clamp(y, 0, h - 1) * 4 + k]); };
        for (int y = -r; y <= r; ++y)
            for (int k = 0; k < 4; ++k) sum[k] += at(y, k);
        for (int y = 0; y < h; ++y) {
            for (int k = 0; k < 4; ++k) {
                px[y * pitch + x * 4 + k] = static_cast<std::uint8_t>(sum[k] / span);
                // Slides the window down one row by adding the row that enters and removing the
                // one that leaves, so the cost per pixel doesn't grow with r. With r = 1 and rows
                // 0, 30, 90 the sums are 30, 120, 210 and the output is 10, 40, 70.
                sum[k] += at(y + r + 1, k) - at(y - r, k);
            }
        }
    }
}

void DrawBlur(const eng::SpriteDraw& d) {
    static eng::TextureEffectCache cache(16u << 20);
    const float amount = d.material ? d.material->GetFloatOr(BLUR_AMOUNT, 0) : 0.0f;
    const int radius = d.texture ? BlurRadius(amount, d.texture->height()) : 0;
    if (radius <= 0) {
        eng::ShaderEffects::DrawDefault(d, d.texture, d.color);
        return;
    }
    auto blurred = cache.Get(*d.texture, static_cast<std::uint64_t>(radius),
                             [radius](eng::PixelImage& img) { BlurColumns(img, radius); });
    eng::ShaderEffects::DrawDefault(d, blurred ? blurred.get() : d.texture, d.color);
}

}  // namespace

void RegisterBattleEffects() {
    eng::ShaderEffects::Register(SPLIT_SHADER, DrawSplit);
    eng::ShaderEffects::Register(BLUR_SHADER, DrawBlur);
}
