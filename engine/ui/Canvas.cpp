/*
 * Draws and hit-tests a tree of UI graphics as one surface. UpdateCanvas fits the root to its
 * screen or camera view and then lays it out; Walk lists the live graphics in painting order with
 * their group alpha and masks. CollectDrawSteps turns that list into batched draw steps, which
 * Draw submits and LayerDigest hashes, while Raycast reads the same list from the front backwards.
 * Nested canvases are not drawn or hit by themselves, since the root's walk takes in their
 * graphics. laidOutPass_ lets a digest and the draw after it share one layout.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/Vertex2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

namespace {

std::string NameOf(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }

bool Live(const Behaviour* b) { return b && !b->IsDestroyed() && b->isActiveAndEnabled(); }

struct WalkState {
    float alpha = 1;
    bool blocksRaycasts = true;
};

// Depth first, an object before its children, so out runs from back to front. state is passed by
// value, so a group affects its own subtree and not its siblings. masks is one shared stack, and a
// push here must be matched by the pop at the end.
void Walk(const GameObject* go, WalkState state, std::vector<const RectTransform*>& masks,
          std::vector<Canvas::Element>& out) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
    bool reset = false;
    float alpha = 1;
    bool blocks = true;
    bool any = false;
    for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!Live(g)) continue;
        any = true;
        alpha *= g->alpha();
        blocks = blocks && g->blocksRaycasts();
        reset = reset || g->ignoreParentGroups();
    }
    if (any) {
        // Groups on one object multiply: 0.5 under a parent at 0.5 gives 0.25, or 0.5 if one of
        // them ignores parent groups. That flag drops what was inherited, not what the object's
        // other groups say.
        state.alpha = (reset ? 1.0f : state.alpha) * alpha;
        state.blocksRaycasts = (reset || state.blocksRaycasts) && blocks;
    }
    bool masked = false;
    if (const auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
        for (const RectMask2D* m : go->GetComponents<RectMask2D>()) {
            if (Live(m)) {
                masks.push_back(rt);
                masked = true;
                break;
            }
        }
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (Live(g) && g->rectTransform()) out.push_back({g, state.alpha, state.blocksRaycasts, masks});
    }
    for (const auto& child : go->children()) Walk(child.get(), state, masks, out);
    if (masked) masks.pop_back();
}

// No value in a means no limit, which differs from an empty rectangle. Position 0,0 size 100,100
// with position 60,50 size 100,100 gives position 60,50 size 40,50; rectangles that do not meet
// get a size of 0 rather than a negative one.
std::optional<RectInt> Intersect(std::optional<RectInt> a, const RectInt& b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Pixels per local unit of a world-space element, in steps of an eighth of an octave so a
// slowly moving camera does not lay its texts out again every frame.
// An element with a material of its own draws quad by quad through the material's effect, when
// its mesh is made of quads of one texture.
bool DrawsThroughEffect(const Graphic& g, const UiMesh& mesh) {
    const Material* m = g.material().get();
    if (!m || m->shader() == Material::kDefaultShader) return false;
    // Four vertices and six indices a quad: 8 vertices need 12 indices, as 12 * 4 equals 8 * 6.
    // The counts are tested, not how the indices join the vertices.
    return mesh.batches().size() == 1 && mesh.vertices().size() % 4 == 0 &&
           mesh.indices().size() * 4 == mesh.vertices().size() * 6;
}

float WorldPixelsPerUnit(const DrawContext& ctx, const Transform& t) {
    const float ppu = ctx.PixelsPerUnitAt(t.position()) * std::abs(t.lossyScale().y);
    // Written as a negated test so that NaN also falls back to 1. Below, 100 has a log2 of about
    // 6.64, which rounds to 6.625 and gives about 98.7; 99 gives the same.
    if (!(ppu > 1e-4f) || !std::isfinite(ppu)) return 1.0f;
    return std::exp2(std::round(std::log2(ppu) * 8.0f) / 8.0f);
}

}  // namespace

void Canvas::SetPlaneDistance(float d) {
    if (!std::isfinite(d) || d <= 0) {
        Log::Warning("Canvas '{}': plane distance {} is not usable; keeping {}", NameOf(this), d, planeDistance_);
        return;
    }
    planeDistance_ = d;
}

std::string Canvas::sortingLayerName() const { return SortingLayers::NameOf(sortingLayerId_); }

void Canvas::SetSortingLayerName(std::string_view name) { sortingLayerId_ = SortingLayers::IdOf(name); }

float Canvas::scaleFactor() const {
    if (const CanvasScaler* s = GetComponent<CanvasScaler>(); Live(s)) {
        if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
        const float f = s->ComputeScaleFactor(screenSize());
        return f > 0 && std::isfinite(f) ? f : 1.0f;
    }
    return scaleFactor_;
}

// Zero must stay out, because PlaceRoot divides the screen size by this factor.
void Canvas::SetScaleFactor(float s) {
    if (!(s > 0) || !std::isfinite(s)) {
        Log::Warning("Canvas '{}': scale factor {} is not usable; keeping {}", NameOf(this), s, scaleFactor_);
        return;
    }
    scaleFactor_ = s;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Climbs to the top without stopping, so the outermost enabled canvas wins and a disabled one in
// between is passed over. With no enabled canvas above, the canvas is its own root, even when
// disabled itself.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    const GameObject* go = gameObject();
    for (const GameObject* g = go ? go->parent() : nullptr; g; g = g->parent()) {
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (c->enabled()) root = c;
        }
    }
    return const_cast<Canvas*>(root);
}

// A camera canvas whose camera is missing, destroyed or inactive is treated as an overlay. So
// where this returns false in ScreenSpaceCamera mode, worldCamera_ is live, and screenSize and
// PlaceRoot use it without a null test.
bool Canvas::ActsAsOverlay() const {
    return renderMode_ == RenderMode::ScreenSpaceOverlay ||
           (renderMode_ == RenderMode::ScreenSpaceCamera && !Live(worldCamera_.get()));
}

Camera* Canvas::eventCamera() const {
    if (ActsAsOverlay()) return nullptr;
    if (Camera* c = worldCamera_.get(); Live(c)) return c;
    return Camera::main();
}

Vector2 Canvas::screenSize() const {
    if (!ActsAsOverlay() && renderMode_ == RenderMode::ScreenSpaceCamera) {
        const Camera* c = worldCamera_.get();
        return {static_cast<float>(c->pixelWidth()), static_cast<float>(c->pixelHeight())};
    }
    const GraphicsDevice* d = GraphicsDevice::Current();
    if (d && d->initialized()) return {static_cast<float>(d->screenWidth()), static_cast<float>(d->screenHeight())};
    return {static_cast<float>(Camera::kFallbackScreenWidth), static_cast<float>(Camera::kFallbackScreenHeight)};
}

float Canvas::PixelsPerUnitFor(const Transform& t) const {
    const Transform* self = transform();
    if (!self) return 1.0f;
    const float canvasScale = std::abs(self->lossyScale().y);
    // Dividing by the canvas's own scale leaves just the scaling below it, so the factor PlaceRoot
    // put there is not counted twice: an element at 6 in a canvas at 2 gives 3, and a factor of 2
    // makes that 6.
    const float scale = canvasScale > 1e-9f ? std::abs(t.lossyScale().y) / canvasScale : 1.0f;
    return scaleFactor() * (std::isfinite(scale) && scale > 0 ? scale : 1.0f);
}

// Makes the root cover the screen: as an overlay, 1920 by 1080 at factor 2 becomes a 960 by 540
// rectangle, centred at 960,540 and scaled by 2. World-space and nested canvases keep the
// transform they were given.
void Canvas::PlaceRoot() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const Vector2 screen = screenSize();
    const float s = scaleFactor();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / s);
    Vector3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quaternion rotation{1, 0, 0, 0};
    float worldScale = s;
    if (!ActsAsOverlay()) {
        const Camera* cam = worldCamera_.get();
        const Transform* ct = cam->transform();
        const float d = std::clamp(planeDistance_, cam->nearClipPlane(), cam->farClipPlane());
        // Height in world units seen at distance d: a 60 degree view at 10 gives about 11.55, so
        // on a 1080 pixel screen one pixel is about 0.0107 units. An orthographic size of 5 gives
        // 10 at any distance.
        const float visibleHeight = cam->orthographic()
                                        ? 2.0f * cam->orthographicSize()
                                        : 2.0f * d * std::tan(cam->fieldOfView() * 0.5f * math::kDeg2Rad);
        worldScale = s * (screen.y > 0 ? visibleHeight / screen.y : 1.0f);
        position = ct->position() + ct->forward() * d;
        rotation = ct->rotation();
    }
    if (rt->position() != position) rt->SetPosition(position);
    if (rt->rotation() != rotation) rt->SetRotation(rotation);
    const Transform* parent = rt->parent();
    const float parentScale = parent ? parent->lossyScale().y : 1.0f;
    // The local scale is applied below the parent's, so the parent's is divided out: 1 under a
    // parent at 2 needs 0.5. A parent scale near zero is not divided by, which would give a huge
    // or infinite result.
    const float local = std::abs(parentScale) > 1e-9f ? worldScale / parentScale : worldScale;
    if (rt->localScale() != Vector3(local)) rt->SetLocalScale(Vector3(local));
}

void Canvas::UpdateCanvas() {
    if (IsDestroyed()) return;
    // Placing comes first because it sets the root's size, which the layout below builds on.
    PlaceRoot();
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::Rebuild(*rt);
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
}

std::vector<Canvas::Element> Canvas::CollectElements() const {
    std::vector<Element> out;
    std::vector<const RectTransform*> masks;
    Walk(gameObject(), {}, masks, out);
    return out;
}

// Appends hits to out, front-most first, without clearing it. The canvas is placed and laid out
// before the test, so the rectangles tested are up to date.
void Canvas::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    if (!isRootCanvas()) return;  // moved under another canvas: drawn and hit with it
    UpdateCanvas();
    const Camera* cam = eventCamera();
    const std::vector<Element> elements = CollectElements();
    for (std::size_t i = elements.size(); i-- > 0;) {
        const Element& e = elements[i];
        Graphic* g = e.graphic;
        if (!g->raycastTarget() || !e.blocksRaycasts) continue;
        const RectTransform& rt = *g->rectTransform();
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screen, cam, world)) continue;
        const Vector3 local = rt.InverseTransformPoint(world);
        if (!g->Raycast({local.x, local.y})) continue;
        const bool clipped = std::any_of(e.masks.begin(), e.masks.end(), [&](const RectTransform* m) {
            return !RectTransformUtility::RectangleContainsScreenPoint(*m, screen, cam);
        });
        if (clipped) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.layer = g->gameObject()->layer();
        r.canvas = this;
        r.depth = static_cast<int>(i);
        r.sortingLayer = sortingLayerId_;
        r.sortingOrder = sortingOrder_;
        r.distance = cam ? glm::length(world - cam->transform()->position()) : 0.0f;
        r.screenPosition = screen;
        r.worldPosition = world;
        out.push_back(std::move(r));
    }
}

int Canvas::drawLayer() const { return gameObject() ? gameObject()->layer() : 0; }

bool Canvas::IsScreenOverlay() const { return ActsAsOverlay(); }

Camera* Canvas::targetCamera() const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera && Live(worldCamera_.get())) return worldCamera_.get();
    return nullptr;
}

float Canvas::SortDepth(const Camera& camera) const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera) return planeDistance_;
    const Transform* ct = camera.transform();
    // Distance along the camera's view direction, not straight to the canvas: with the camera at
    // the origin looking along +z, a canvas at 3,0,10 has depth 10, not about 10.44.
    return glm::dot(transform()->position() - ct->position(), ct->forward());
}

void Canvas::CollectDrawSteps(const DrawContext& ctx, std::vector<DrawStep>& steps, bool layOut) {
    steps.clear();
    if (!isRootCanvas()) return;
    if (layOut) UpdateCanvas();
    const std::vector<Element> elements = CollectElements();
    const bool world = renderMode_ == RenderMode::WorldSpace;
    // Runs of one texture and clip are drawn in one call.
    DrawStep* run = nullptr;
    UiMesh mesh;
    std::vector<Vector3> positions;
    for (const Element& e : elements) {
        Graphic* g = e.graphic;
        const float ppu = world ? WorldPixelsPerUnit(ctx, *g->transform()) : PixelsPerUnitFor(*g->transform());
        mesh.Clear();
        g->PopulateMesh(mesh, ppu);
        if (mesh.empty()) continue;

        std::optional<RectInt> elementClip;
        for (const RectTransform* m : e.masks) {
            // The mask becomes the pixel box around its corners, so a rotated mask clips to its
            // bounding box. Rounding goes outwards: 10.3 to 20.2 gives x 10 and width 11.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const Vector3& c : m->GetWorldCorners()) {
                const Vector3 p = ctx.WorldToPixel(c);
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
            elementClip = Intersect(elementClip, RectInt{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0,
                                                         static_cast<int>(std::ceil(y1)) - iy0});
        }
        if (elementClip && (elementClip->w <= 0 || elementClip->h <= 0)) continue;

        const Matrix4x4& toWorld = g->transform()->localToWorldMatrix();
        const Color tint = g->tint();
        positions.clear();
        for (const UiMesh::Vertex& v : mesh.vertices())
            positions.push_back(Vector3(toWorld * Vector4(v.position, 0, 1)));

        if (DrawsThroughEffect(*g, mesh)) {
            // Ends the run, so that graphics after this one are not merged into a step drawn
            // before it.
            run = nullptr;
            const Texture* quadTexture = mesh.batches().front().texture;
            const auto& verts = mesh.vertices();
            for (std::size_t q = 0; q + 3 < verts.size(); q += 4) {
                // The mesh's quads run bottom-left, top-left, top-right, bottom-right.
                const UiMesh::Vertex& v = verts[q];
                DrawStep& step = steps.emplace_back();
                step.effect = true;
                step.texture = quadTexture;
                step.clip = elementClip;
                step.material = g->material().get();
                // Reordered to bottom-left, bottom-right, top-right, top-left; the uvs below must
                // follow the same order.
                step.corners = {positions[q], positions[q + 3], positions[q + 2], positions[q + 1]};
                step.uvs = {verts[q].uv, verts[q + 3].uv, verts[q + 2].uv, verts[q + 1].uv};
                // One colour serves the whole quad, that of its first vertex; the group's alpha
                // scales alpha and not the colour channels.
                step.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * e.alpha};
            }
            continue;
        }

        for (const UiMesh::Batch& b : mesh.batches()) {
            if (b.indexCount == 0) continue;
            // Only the latest step can be extended. Joining an earlier one with the same texture
            // would draw this graphic beneath those in between.
            if (!run || b.texture != run->texture || elementClip != run->clip) {
                run = &steps.emplace_back();
                run->texture = b.texture;
                run->clip = elementClip;
            }
            // The mesh's indices count from its own first vertex, and its full vertex list is
            // appended for each batch, so one offset fits: with 8 vertices in the run, index 2
            // becomes 10.
            const int base = static_cast<int>(world ? run->worldVerts.size() : run->pixels.size());
            for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
                const UiMesh::Vertex& v = mesh.vertices()[i];
                const Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * e.alpha};
                if (world) {
                    run->worldVerts.push_back({positions[i], c, v.uv});
                } else {
                    const Vector3 p = ctx.WorldToPixel(positions[i]);
                    run->pixels.push_back({p.x, p.y, c, v.uv.x, v.uv.y});
                }
            }
            for (std::size_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
                run->indices.push_back(base + mesh.indices()[k]);
        }
    }
}

void Canvas::Draw(const DrawContext& ctx) {
    // Laid out once a pass: the digest of this pass did it already.
    std::vector<DrawStep> steps;
    CollectDrawSteps(ctx, steps, laidOutPass_ != RenderPipeline::passSerial());
    // Uses up the digest's layout, so another Draw in the same pass lays out again.
    laidOutPass_ = 0;
    if (steps.empty()) return;
    GraphicsDevice& device = ctx.device;
    const std::optional<RectInt> savedClip = device.clip();
    const bool world = renderMode_ == RenderMode::WorldSpace;
    for (const DrawStep& step : steps) {
        device.SetClip(step.clip ? Intersect(savedClip, *step.clip) : savedClip);
        if (step.effect) {
            const SpriteDraw draw{ctx,        step.texture,  step.corners,     step.uvs,
                                  step.color, step.material, BlendMode::Alpha, nullptr};
            ShaderEffects::Draw(draw);
        } else if (world) {
            ctx.DrawTriangles(step.texture, step.worldVerts, step.indices, BlendMode::Alpha);
        } else {
            device.DrawGeometry(step.texture, step.pixels, step.indices, BlendMode::Alpha);
        }
    }
    device.SetClip(savedClip);
}

// Hashes the steps Draw would submit, so that a change in them changes the digest, barring a
// collision. pixelArea receives the area of their bounding box that lies in the viewport.
std::uint64_t Canvas::LayerDigest(const DrawContext& ctx, float& pixelArea) const {
    // Laying out is what drawing would do first this frame.
    std::vector<DrawStep> steps;
    const_cast<Canvas*>(this)->CollectDrawSteps(ctx, steps, laidOutPass_ != RenderPipeline::passSerial());
    laidOutPass_ = RenderPipeline::passSerial();
    std::uint64_t h = HashMix(GetInstanceID(), std::uint64_t{steps.size()});
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](float x, float y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    auto color = [&](const Color& c) {
        for (const float f : {c.r, c.g, c.b, c.a}) h = HashMix(h, f);
    };
    for (const DrawStep& step : steps) {
        const Texture* t = step.texture;
        h = HashMix(h, t ? t->GetInstanceID() : 0);
        h = HashMix(h, t ? t->contentVersion() : 0);
        h = HashMix(h, t ? static_cast<std::uint64_t>(t->filterMode()) : 0);
        // x goes in the high half and y in the low. The cast to 32 bits first keeps a negative y
        // from spreading its sign over x: 1 and -1 pack to 0x00000001FFFFFFFF.
        h = HashMix(h, step.clip ? (std::uint64_t(std::uint32_t(step.clip->x)) << 32) | std::uint32_t(step.clip->y)
                                 : ~std::uint64_t{0});
        if (step.clip) h = HashMix(h, (std::uint64_t(std::uint32_t(step.clip->w)) << 32) | std::uint32_t(step.clip->h));
        if (step.effect) {
            h = HashMix(h, step.material ? step.material->DrawDigest() : 0);
            for (const Vector3& p : step.corners) {
                for (int k = 0; k < 3; ++k) h = HashMix(h, p[k]);
                const Vector3 px = ctx.WorldToPixel(p);
                cover(px.x, px.y);
            }
            for (const Vector2& uv : step.uvs) h = HashMix(HashMix(h, uv.x), uv.y);
            color(step.color);
            continue;
        }
        for (const Vertex2D& v : step.pixels) {
            for (const float f : {v.x, v.y, v.u, v.v}) h = HashMix(h, f);
            color(v.color);
            cover(v.x, v.y);
        }
        for (const DrawContext::Vertex& v : step.worldVerts) {
            for (int k = 0; k < 3; ++k) h = HashMix(h, v.position[k]);
            h = HashMix(HashMix(h, v.uv.x), v.uv.y);
            color(v.color);
            const Vector3 px = ctx.WorldToPixel(v.position);
            cover(px.x, px.y);
        }
        for (const int i : step.indices) h = HashMix(h, std::uint64_t(std::uint32_t(i)));
    }
    const RectInt& v = ctx.viewport;
    // A box from -50 to 100 in a viewport from 0 to 800 counts 100 wide. With no steps the box is
    // still inside out, so both widths are negative and the area is 0.
    const float w = std::min(x1, static_cast<float>(v.x + v.w)) - std::max(x0, static_cast<float>(v.x));
    const float hgt = std::min(y1, static_cast<float>(v.y + v.h)) - std::max(y0, static_cast<float>(v.y));
    pixelArea = w > 0 && hgt > 0 ? w * hgt : 0.0f;
    // A hash of 0 is returned as 1, so a caller never gets 0.
    return h ? h : 1;
}

void Canvas::OnEnable() {
    if (!isRootCanvas()) return;
    registered_ = true;
    RenderPipeline::Get().Register(this);
    if (UiSystem* ui = UiSystem::Current()) ui->Register(this);
}

void Canvas::OnDisable() {
    // Asks what OnEnable did, not whether this is a root now, since the canvas may have been moved
    // under another in between.
    if (!registered_) return;
    registered_ = false;
    if (Engine* e = Engine::TryCurrent()) {
        if (RenderPipeline* p = e->FindService<RenderPipeline>()) p->Unregister(this);
        if (UiSystem* ui = e->FindService<UiSystem>()) ui->Unregister(this);
    }
}

void Canvas::Fields(FieldVisitor& v) {
    v("_renderMode", renderMode_);
    v("_worldCamera", worldCamera_);
    float d = planeDistance_;
    v("_planeDistance", d);
    if (d != planeDistance_) SetPlaneDistance(d);
    // The layer is kept as an id but visited as a name. The setter runs only for a changed name,
    // so an untouched one is not turned back into an id.
    std::string layer = sortingLayerName();
    const std::string before = layer;
    v("_sortingLayer", layer);
    if (layer != before) SetSortingLayerName(layer);
    v("_sortingOrder", sortingOrder_);
    float s = scaleFactor_;
    v("_scaleFactor", s);
    if (s != scaleFactor_) SetScaleFactor(s);
}

}  // namespace eng
