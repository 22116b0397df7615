/*
 * Turns world-space triangles and quads into pixel-space geometry for the graphics device.
 * DrawQuad splits a slanted quad into a grid and passes it to DrawTriangles, which transforms the
 * vertices, clips them where needed and sends what is left in a single DrawGeometry call. Clipping
 * happens before the division by w, because pixels computed from points at or behind the camera
 * are meaningless. Near and far limits apply only when there is a camera; overlays skip them. The
 * other methods project points to measure or reject a shape before it is drawn.
 */
#include "engine/render/DrawContext.h"

#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Vertex2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// A vertex before the division by w. Positions, colours and uvs can be blended linearly along an
// edge in this form.
struct ClipVertex {
    Vector4 c;  // worldToPixel * (p, 1)
    Color color;
    Vector2 uv;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.c + (b.c - a.c) * t, Color::LerpUnclamped(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

// Sutherland-Hodgman against one boundary; inside where f >= 0.
template <class F>
void ClipAgainst(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch, F f) {
    // Reads poly, writes scratch and swaps them at the end, so both buffers keep their storage for
    // the next boundary. An empty polygon stays empty.
    scratch.clear();
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % n];
        const float fa = f(a.c), fb = f(b.c);
        if (fa >= 0) scratch.push_back(a);
        // An edge with its ends on different sides gets a new vertex where f is 0: fa = 3 and fb =
        // -1 give t = 0.75. The differing sides also keep the divisor from being zero.
        if ((fa >= 0) != (fb >= 0)) scratch.push_back(Lerp(a, b, fa / (fa - fb)));
    }
    poly.swap(scratch);
}

}  // namespace

Vector3 DrawContext::WorldToPixel(const Vector3& world) const {
    const Vector4 c = worldToPixel * Vector4(world, 1.0f);
    // Keeps w away from zero without changing its sign. A point behind a perspective camera still
    // yields a pixel, but a mirrored one; its negative depth tells it apart.
    const float w = std::abs(c.w) < 1e-7f ? (c.w < 0 ? -1e-7f : 1e-7f) : c.w;
    return {c.x / w, c.y / w, c.z};
}

bool DrawContext::Culls(const std::array<Vector3, 4>& corners) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& p : corners) {
        const Vector4 c = worldToPixel * Vector4(p, 1.0f);
        // A corner at or behind the camera has no usable pixel, so the quad is kept. The negated
        // test catches NaN too.
        if (camera && !(c.w > 1e-6f)) return false;
        const float w = camera ? c.w : (std::abs(c.w) < 1e-7f ? 1e-7f : c.w);
        const float x = c.x / w, y = c.y / w;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Strict comparisons, so a quad that just touches the viewport's edge is kept. With pixels 0
    // to 540 across, one spanning 541 to 600 is culled.
    return x1 < static_cast<float>(viewport.x) || y1 < static_cast<float>(viewport.y) ||
           x0 > static_cast<float>(viewport.x + viewport.w) || y0 > static_cast<float>(viewport.y + viewport.h);
}

// Projects the point and another one unit along cameraUp, then measures the pixels between them.
// An orthographic size of 5 over 960 pixels gives 96. Results that are not finite become 0.
float DrawContext::PixelsPerUnitAt(const Vector3& world) const {
    const Vector3 a = WorldToPixel(world), b = WorldToPixel(world + cameraUp);
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    return std::isfinite(d) ? d : 0.0f;
}

void DrawContext::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) const {
    const bool depthClip = camera != nullptr;
    // Triangles are cut to a wide margin around the target, not to its edges, so slight overhang
    // costs no clipping while coordinates stay bounded. A 540 x 960 target has a guard of 2944,
    // allowing x from -2944 to 3484.
    const float guard = 2.0f * static_cast<float>(std::max(targetWidth, targetHeight)) + 1024.0f;
    const float right = static_cast<float>(targetWidth) + guard, bottom = static_cast<float>(targetHeight) + guard;

    const int n = static_cast<int>(vertices.size());
    // The side tests are multiplied through by w, so x / w >= -guard becomes x + guard * w >= 0
    // and nothing is divided before w is known to be positive.
    auto inside = [&](const Vector4& c) {
        return (!depthClip || (c.z >= nearClip && c.z <= farClip)) && c.x + guard * c.w >= 0 &&
               right * c.w - c.x >= 0 && c.y + guard * c.w >= 0 && bottom * c.w - c.y >= 0 && c.w > 0;
    };
    // Scratch kept between calls: drawing runs on the main thread only and never nests.
    static thread_local std::vector<Vector4> clip;
    static thread_local std::vector<Vertex2D> out;
    static thread_local std::vector<int> outIndices;
    static thread_local std::vector<ClipVertex> poly, scratch;
    clip.resize(vertices.size());
    out.clear();
    outIndices.clear();
    bool allInside = true;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        clip[i] = worldToPixel * Vector4(vertices[i].position, 1.0f);
        allInside = allInside && inside(clip[i]);
    }
    const std::size_t triangles = indices.size() / 3;
    // The indices are checked as well, because the fast path hands them to the device untouched.
    // One bad index sends the whole call down the slower path, which skips only the triangles
    // concerned. A trailing incomplete triple is ignored either way.
    for (std::size_t i = 0; i < triangles * 3 && allInside; ++i) allInside = indices[i] >= 0 && indices[i] < n;
    if (allInside) {
        // Nothing to clip: the vertices go through as they are, shared as they were.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vector4& c = clip[i];
            out.push_back({c.x / c.w, c.y / c.w, vertices[i].color, vertices[i].uv.x, vertices[i].uv.y});
        }
        device.DrawGeometry(texture, out, indices.first(triangles * 3), blend);
        return;
    }

    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        poly.clear();
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            const int idx = indices[i + static_cast<std::size_t>(k)];
            if (idx < 0 || idx >= n) {
                bad = true;
                break;
            }
            const Vertex& v = vertices[static_cast<std::size_t>(idx)];
            poly.push_back({clip[static_cast<std::size_t>(idx)], v.color, v.uv});
        }
        if (bad) continue;
        if (!(inside(poly[0].c) && inside(poly[1].c) && inside(poly[2].c))) {
            if (depthClip) {
                // The depth cuts come first; in perspective w equals z, so cutting at a positive
                // near distance already leaves w positive for the side cuts.
                ClipAgainst(poly, scratch, [&](const Vector4& c) { return c.z - nearClip; });
                ClipAgainst(poly, scratch, [&](const Vector4& c) { return farClip - c.z; });
            }
            ClipAgainst(poly, scratch, [&](const Vector4& c) { return c.x + guard * c.w; });
            ClipAgainst(poly, scratch, [&](const Vector4& c) { return right * c.w - c.x; });
            ClipAgainst(poly, scratch, [&](const Vector4& c) { return c.y + guard * c.w; });
            ClipAgainst(poly, scratch, [&](const Vector4& c) { return bottom * c.w - c.y; });
            // Fewer than three corners left means the triangle lies outside a boundary.
            if (poly.size() < 3) continue;
        }
        const int base = static_cast<int>(out.size());
        for (const ClipVertex& v : poly) {
            // Checked before anything is appended to out, so a rejected polygon leaves no stray
            // vertices. The side cuts together demand w >= 0, which still lets a w of exactly 0
            // through to this point.
            if (!(v.c.w > 0)) {
                bad = true;
                break;
            }
        }
        if (bad) continue;
        for (const ClipVertex& v : poly) out.push_back({v.c.x / v.c.w, v.c.y / v.c.w, v.color, v.uv.x, v.uv.y});
        // Cutting a triangle by straight boundaries leaves a convex polygon, so a fan from its
        // first corner covers it: five corners give (0,1,2), (0,2,3) and (0,3,4).
        for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
            outIndices.push_back(base);
            outIndices.push_back(base + k);
            outIndices.push_back(base + k + 1);
        }
    }
    if (!outIndices.empty()) device.DrawGeometry(texture, out, outIndices, blend);
}

void DrawContext::DrawQuad(const Texture* texture, const std::array<Vector3, 4>& corners,
                           const std::array<Vector2, 4>& uvs, const Color& color, BlendMode blend) const {
    // The number of grid cells per side. Overlays and orthographic cameras keep 1, since w does
    // not vary there. In perspective it grows with the ratio of farthest to nearest corner: 2.25 /
    // 2 = 1.125 gives ceil(2.5) = 3, and a ratio of 2 reaches the limit of 8. A quad reaching from
    // in front of the camera to its plane or behind also gets 8.
    int steps = 1;
    if (camera && !camera->orthographic()) {
        float lo = 1e30f, hi = -1e30f;
        for (const Vector3& p : corners) {
            const float z = (worldToPixel * Vector4(p, 1.0f)).z;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
        // Affine texturing is exact only at one depth; slanted quads get a finer grid.
        if (hi > 0 && lo > 0 && hi / lo > 1.02f)
            steps = std::clamp(static_cast<int>(std::ceil((hi / lo - 1.0f) * 20.0f)), 2, 8);
        else if (lo <= 0 && hi > 0)
            steps = 8;
    }
    if (steps == 1) {
        const Vertex v[4] = {{corners[0], color, uvs[0]},
                             {corners[1], color, uvs[1]},
                             {corners[2], color, uvs[2]},
                             {corners[3], color, uvs[3]}};
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        DrawTriangles(texture, v, kIdx, blend);
        return;
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(static_cast<std::size_t>((steps + 1) * (steps + 1)));
    for (int j = 0; j <= steps; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(steps);
        // Each row joins a point on the left edge (corner 0 to 3) with one at the same height on
        // the right edge (1 to 2); the inner loop then blends between them, uvs in step.
        const Vector3 l = glm::mix(corners[0], corners[3], t), r = glm::mix(corners[1], corners[2], t);
        const Vector2 lu = glm::mix(uvs[0], uvs[3], t), ru = glm::mix(uvs[1], uvs[2], t);
        for (int i = 0; i <= steps; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(steps);
            v.push_back({glm::mix(l, r, s), color, glm::mix(lu, ru, s)});
        }
    }
    const int row = steps + 1;
    for (int j = 0; j < steps; ++j) {
        for (int i = 0; i < steps; ++i) {
            // Cell corners follow the same order as the quad's own, so the winding matches the
            // unsplit case. With 2 steps a row holds 3 vertices, and the cell at j = 1, i = 0 uses
            // 3, 4, 7 and 6.
            const int a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    }
    DrawTriangles(texture, v, idx, blend);
}

}  // namespace eng
