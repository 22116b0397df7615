/*
 * Draws registered drawables through the cameras that see them and then the screen overlays, from
 * the engine's render hook or on request. A screen pass drops dead entries, starts rasterizations
 * ahead, draws the cameras that render into textures, then sorts and draws the screen cameras, and
 * the overlays last. Pictures are kept at three levels to save drawing: a texture camera's target,
 * the leading drawables of a screen camera, and the whole screen. Each is reused while the digests
 * of its drawables and the key of its view match. One busy flag keeps passes from nesting, and
 * pins given up during a pass are held until a screen pass ends.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/IDrawable.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureEffectCache.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <tuple>

namespace eng {

namespace {

// Prefers the engine's own device and falls back to the current one; a device that is not
// initialized counts as none, so callers need only test for null.
GraphicsDevice* DeviceOf(Engine* engine) {
    if (engine) {
        if (GraphicsDevice* d = engine->FindService<GraphicsDevice>(); d && d->initialized()) return d;
    }
    GraphicsDevice* d = GraphicsDevice::Current();
    return d && d->initialized() ? d : nullptr;
}

// Goes up at the start of each screen pass or single camera render, so work tied to one pass can
// be told from the next.
std::uint64_t g_passSerial = 1;

// Mask 5 (binary 101) lets layers 0 and 2 through but not 1. The range test comes first because
// shifting a 32-bit value by a negative count or by 32 and more is undefined.
bool InMask(int mask, int layer) {
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// One drawable that throws a standard exception is logged and the rest of the pass still gets
// drawn.
void DrawGuarded(IDrawable* d, const DrawContext& ctx) {
    try {
        d->Draw(ctx);
    } catch (const std::exception& e) {
        Log::Error("Exception while drawing: {}", e.what());
    }
}

}  // namespace

RenderPipeline::RenderPipeline() {
    engine_ = Engine::TryCurrent();
    // The hook captures this, so the destructor has to remove it before the pipeline goes away.
    if (engine_) hook_ = engine_->AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderPipeline::~RenderPipeline() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

std::uint64_t RenderPipeline::passSerial() { return g_passSerial; }

RenderPipeline& RenderPipeline::Get() { return Engine::Current().Service<RenderPipeline>(); }

void RenderPipeline::Register(IDrawable* drawable) {
    if (!drawable) return;
    // The set answers the common case of a repeated registration quickly; the list is searched
    // only when the pointer is already known.
    if (!registered_.insert(drawable).second) {
        // Known already; unless that entry belongs to a destroyed object now at the same address.
        auto it =
            std::find_if(drawables_.begin(), drawables_.end(), [&](const Entry& e) { return e.drawable == drawable; });
        if (it != drawables_.end() && Alive(*it)) return;
        if (it != drawables_.end()) drawables_.erase(it);
    }
    Object* owner = dynamic_cast<Object*>(drawable);
    // The sequence number only grows, and it settles the order of drawables that tie on everything
    // else. A drawable that is not an Object gets no owner reference and counts as alive until it
    // is unregistered.
    drawables_.push_back({drawable, Ref<Object>(owner), owner != nullptr, nextOrder_++});
}

void RenderPipeline::Unregister(IDrawable* drawable) {
    if (!registered_.erase(drawable)) return;
    std::erase_if(drawables_, [&](const Entry& e) { return e.drawable == drawable; });
}

bool RenderPipeline::Alive(const Entry& e) const { return !e.hasOwner || e.owner.get() != nullptr; }

void RenderPipeline::RegisterCamera(Camera* camera) {
    if (!camera) return;
    // Registering a camera again moves it to the end of the list, which decides the order among
    // cameras of equal depth. Dead references are swept out on the way.
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == camera; });
    cameras_.emplace_back(camera);
}

void RenderPipeline::UnregisterCamera(Camera* camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == camera; });
}

std::vector<Camera*> RenderPipeline::cameras() const {
    std::vector<Camera*> out;
    for (const Ref<Camera>& c : cameras_) {
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    }
    return out;
}

// Turns the camera's bottom-left rectangle into top-left pixels. With a target 600 high, y 100 and
// height 200 give a top of 300 and a bottom of 500. The edges are rounded, not the sizes, so two
// views that share an edge leave no gap and do not overlap.
RectInt RenderPipeline::ViewportOf(const Camera& camera, int targetHeight) {
    const Rect pr = camera.pixelRect();
    const int x0 = static_cast<int>(std::lround(pr.x)), x1 = static_cast<int>(std::lround(pr.x + pr.width));
    const int yTop = targetHeight - static_cast<int>(std::lround(pr.y + pr.height)),
              yBottom = targetHeight - static_cast<int>(std::lround(pr.y));
    return {x0, yTop, x1 - x0, yBottom - yTop};
}

DrawContext RenderPipeline::ContextFor(GraphicsDevice& device, const Camera& camera, int targetWidth,
                                       int targetHeight) {
    const Transform* t = camera.transform();
    return DrawContext{device,
                       &camera,
                       camera.WorldToPixelMatrix(),
                       targetWidth,
                       targetHeight,
                       ViewportOf(camera, targetHeight),
                       camera.nearClipPlane(),
                       camera.farClipPlane(),
                       t ? t->right() : Vector3(1, 0, 0),
                       t ? t->up() : Vector3(0, 1, 0),
                       t ? t->forward() : Vector3(0, 0, 1)};
}

// Liveness is tested first because the drawable pointer of a dead entry must not be followed.
// Overlays belong to no camera and are left to their own pass.
bool RenderPipeline::DrawnBy(const Entry& e, const Camera& camera) const {
    if (!Alive(e)) return false;
    const IDrawable* d = e.drawable;
    if (d->IsScreenOverlay()) return false;
    if (const Camera* only = d->targetCamera(); only && only != &camera) return false;
    return InMask(camera.cullingMask(), d->drawLayer());
}

// Gives each drawable this camera would draw the same kind of context as the draw itself, so it
// can start its slow work early. Nothing is drawn and the bound target stays as it is.
void RenderPipeline::PrepareCamera(Camera& camera, std::uint64_t holdFrames) {
    GraphicsDevice* device = DeviceOf(engine_);
    if (!device) return;
    const auto& target = camera.targetTexture();
    const DrawContext ctx = ContextFor(*device, camera, target ? target->width() : device->screenWidth(),
                                       target ? target->height() : device->screenHeight());
    for (const Entry& e : drawables_) {
        if (!DrawnBy(e, camera)) continue;
        try {
            e.drawable->Prepare(ctx, holdFrames);
        } catch (const std::exception& ex) {
            Log::Error("Exception while preparing a drawing: {}", ex.what());
        }
    }
}

// Collects and sorts what the camera draws. For a camera with a texture the size is read from the
// device, so the caller must bind that target first.
RenderPipeline::CameraPass RenderPipeline::MakePass(GraphicsDevice& device, Camera& camera, bool useLayers) {
    const RenderTexture* target = camera.targetTexture().get();
    const int tw = target ? device.targetWidth() : device.screenWidth(),
              th = target ? device.targetHeight() : device.screenHeight();
    CameraPass pass{&camera, ContextFor(device, camera, tw, th), false, {}, {}, {}};
    const RectInt& viewport = pass.ctx.viewport;
    // A layer is copied over its whole viewport, background included, so it suits only a camera
    // that clears to a solid color and draws to the screen.
    pass.layered = useLayers && layersOn_ && !target && camera.clearFlags() == CameraClearFlags::SolidColor &&
                   viewport.w > 0 && viewport.h > 0;

    struct Item {
        IDrawable* d;
        int layer;
        int order;
        float depth;
        std::uint64_t seq;
    };
    std::vector<Item> items;
    for (const Entry& e : drawables_) {
        if (!DrawnBy(e, camera)) continue;
        IDrawable* d = e.drawable;
        const float depth = d->SortDepth(camera);
        // A depth that is not a number would break the ordering std::sort relies on, so it is
        // replaced by 0.
        items.push_back({d, SortingLayers::Order(d->sortingLayer()), d->sortingOrder(),
                         std::isfinite(depth) ? depth : 0.0f, e.seq});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Depth is compared the other way round: at equal layer and order, depth 10 is drawn
        // before depth 2, so the nearer one ends on top. The sequence number makes the order the
        // same on each frame.
        return std::tie(a.layer, a.order, b.depth, a.seq) < std::tie(b.layer, b.order, a.depth, b.seq);
    });
    pass.items.reserve(items.size());
    for (const Item& it : items) pass.items.push_back(it.d);
    // The leading drawables that can tell their state.
    if (useLayers && layersOn_) Digests(pass.ctx, pass.items, pass.digests, pass.areas);
    return pass;
}

// Fills both lists for the leading drawables only, so entry i belongs to drawable i. Equal sizes
// of digests and drawables therefore mean that all of them could tell their state.
void RenderPipeline::Digests(const DrawContext& ctx, const std::vector<IDrawable*>& drawables,
                             std::vector<std::uint64_t>& digests, std::vector<float>& areas) {
    digests.clear();
    areas.clear();
    for (IDrawable* d : drawables) {
        float a = 0;
        std::uint64_t digest = 0;
        try {
            digest = d->LayerDigest(ctx, a);
        } catch (const std::exception& e) {
            Log::Error("Exception while drawing: {}", e.what());
        }
        // Zero means the drawable cannot tell its state, and so does an exception. Whatever lies
        // above it cannot be kept either, since it must be drawn after it.
        if (digest == 0) break;
        digests.push_back(digest);
        areas.push_back(a);
    }
}

// Folds together what changes the picture apart from the drawables: device, target size, viewport,
// background, clip planes, clear mode and matrix.
std::uint64_t RenderPipeline::ViewKey(const Camera& camera, const DrawContext& ctx) {
    const RectInt& v = ctx.viewport;
    const Color bg = camera.backgroundColor();
    std::uint64_t key =
        HashMix(HashMix(ctx.device.id(), std::uint64_t(ctx.targetWidth)), std::uint64_t(ctx.targetHeight));
    // The inner cast to 32 bits keeps a negative x or y from spreading its sign bits over the
    // other half of the key.
    key = HashMix(key, (std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    key = HashMix(key, (std::uint64_t(std::uint32_t(v.w)) << 32) | std::uint32_t(v.h));
    for (const float c : {bg.r, bg.g, bg.b, bg.a, ctx.nearClip, ctx.farClip}) key = HashMix(key, c);
    key = HashMix(key, std::uint64_t{camera.orthographic()});
    key = HashMix(key, static_cast<std::uint64_t>(camera.clearFlags()));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) key = HashMix(key, ctx.worldToPixel[c][r]);
    }
    return key;
}

void RenderPipeline::DrawCamera(GraphicsDevice& device, Camera& camera) {
    device.SetRenderTarget(camera.targetTexture().get());
    CameraPass pass = MakePass(device, camera, false);
    DrawPass(device, pass, nullptr);
}

void RenderPipeline::DrawTextureCamera(GraphicsDevice& device, Camera& camera) {
    RenderTexture* target = camera.targetTexture().get();
    device.SetRenderTarget(target);
    // The device did not take the target, so nothing can be compared or kept for it.
    if (device.renderTarget() != target) return DrawCamera(device, camera);  // logged by the texture
    CameraPass pass = MakePass(device, camera, true);
    std::erase_if(targets_, [](const KeptTarget& k) { return !k.camera; });
    auto found =
        std::find_if(targets_.begin(), targets_.end(), [&](const KeptTarget& k) { return k.camera == &camera; });
    if (found == targets_.end()) {
        targets_.push_back({Ref<Camera>(&camera), 0, 0, {}});
        found = std::prev(targets_.end());
    }
    // A camera that clears its view and draws what it drew last time, into a target nothing
    // else drew into since, would give the pixels the target holds.
    std::uint64_t key = 0;
    if (camera.clearFlags() == CameraClearFlags::SolidColor && pass.digests.size() == pass.items.size()) {
        key = HashMix(HashMix(ViewKey(camera, pass.ctx), target->GetInstanceID()), std::uint64_t{pass.items.size()});
        for (const std::uint64_t d : pass.digests) key = HashMix(key, d);
        // Zero is reserved for a picture that cannot be compared, so a hash that happens to be
        // zero becomes 1.
        key = key ? key : 1;
    }
    // The version catches drawing by someone else since the last time. On a match the items still
    // count as drawn, though no draw is made.
    if (key && found->key == key && found->version == target->contentVersion()) {
        ++targetsKept_;
        drawn_ += static_cast<int>(pass.items.size());
        return;
    }
    // The old pins move to released_ rather than being dropped here, which keeps them alive while
    // the rest of the screen pass draws.
    std::move(found->pins.begin(), found->pins.end(), std::back_inserter(released_));
    found->pins.clear();
    if (key) {
        TextureEffectCache::Gather gather(found->pins);
        DrawPass(device, pass, nullptr);
    } else {
        DrawPass(device, pass, nullptr);
    }
    found->key = key;
    // Read after drawing, so that the camera's own draw is part of the remembered version and does
    // not look like a foreign change next time.
    found->version = target->contentVersion();
}

// The screen argument is the target for cameras without a texture of their own; null is the real
// screen, and the kept screen texture is passed while that is being built.
void RenderPipeline::DrawPass(GraphicsDevice& device, CameraPass& pass, RenderTexture* screen) {
    Camera& camera = *pass.camera;
    device.SetRenderTarget(camera.targetTexture() ? camera.targetTexture().get() : screen);
    const DrawContext& ctx = pass.ctx;
    device.SetClip(ctx.viewport);
    if (camera.clearFlags() == CameraClearFlags::SolidColor && !pass.layered) device.Clear(camera.backgroundColor());
    std::size_t first = 0;
    if (pass.layered) {
        first = DrawLayer(device, pass);
        // No layer was laid down, so the clear that was put off above is due now.
        if (first == 0) device.Clear(camera.backgroundColor());
    }
    for (std::size_t i = first; i < pass.items.size(); ++i) DrawGuarded(pass.items[i], ctx);
    drawn_ += static_cast<int>(pass.items.size());
    device.SetClip(std::nullopt);
}

// Counts for how many passes each leading digest has stayed the same. Old digests A, B, C with
// counts 9, 9, 9 against new A, B, D give 10, 10, 0 and held 2. A change resets everything above
// it too, and settled is the leading part that reached kSettleFrames.
std::pair<std::size_t, std::size_t> RenderPipeline::Track(KeptPicture& k, const std::vector<std::uint64_t>& digests) {
    std::vector<int> still(digests.size(), 0);
    std::size_t held = 0;
    while (held < digests.size() && held < k.digests.size() && k.digests[held] == digests[held]) {
        still[held] = (held < k.still.size() ? k.still[held] : 0) + 1;
        ++held;
    }
    std::size_t settled = 0;
    while (settled < held && still[settled] >= kSettleFrames) ++settled;
    k.digests = digests;
    k.still = std::move(still);
    return {held, settled};
}

// The size test against still has to come before std::equal, which reads as many digests as the
// picture holds and would otherwise run past the end of a shorter list.
bool RenderPipeline::Holds(const KeptPicture& k, std::uint64_t view, const std::vector<std::uint64_t>& digests,
                           std::size_t still, int width, int height) {
    return k.texture && k.view == view && k.texture->width() == width && k.texture->height() == height &&
           k.held.size() <= still && std::equal(k.held.begin(), k.held.end(), digests.begin());
}

// Drops the picture but leaves the digests and their counts, so a picture can be built again
// without waiting for everything to settle anew.
void RenderPipeline::Forget(KeptPicture& k) {
    k.texture.reset();
    k.view = 0;
    k.held.clear();
    std::move(k.pins.begin(), k.pins.end(), std::back_inserter(released_));
    k.pins.clear();
}

// Puts the still leading drawables on the bound target as one copied texture and returns how many
// that covered; the caller draws from there on. Zero means nothing was laid down, not even the
// background.
std::size_t RenderPipeline::DrawLayer(GraphicsDevice& device, const CameraPass& pass) {
    Camera& camera = *pass.camera;
    const DrawContext& ctx = pass.ctx;
    std::erase_if(layers_, [](const DrawnLayer& l) { return !l.camera; });
    auto found = std::find_if(layers_.begin(), layers_.end(), [&](const DrawnLayer& l) { return l.camera == &camera; });
    if (found == layers_.end()) {
        layers_.push_back({Ref<Camera>(&camera), {}});
        found = std::prev(layers_.end());
    }
    KeptPicture& k = found->picture;
    const auto [still, settled] = Track(k, pass.digests);
    // Sums the areas the drawables reported, so overlapping ones count twice.
    auto areaOf = [&](std::size_t n) {
        float a = 0;
        for (std::size_t i = 0; i < n; ++i) a += pass.areas[i];
        return a;
    };
    const RectInt& v = ctx.viewport;
    // A copy costs the whole viewport, so it has to replace drawing worth at least half of it: for
    // 1000 x 600, areas adding up to 300000 pixels.
    const float half = 0.5f * static_cast<float>(v.w) * static_cast<float>(v.h);
    std::uint64_t view = ViewKey(camera, ctx);
    // Forget sets the view to 0, so a real key must differ from it.
    view = view ? view : 1;
    const bool have = Holds(k, view, pass.digests, still, ctx.targetWidth, ctx.targetHeight);
    // What the texture holds grows only over drawables settled for a while, so one that
    // changes every other frame is not drawn into it over and over.
    const std::size_t use = have ? std::max(k.held.size(), settled) : (areaOf(settled) >= half ? settled : still);
    if (use == 0 || areaOf(use) < half) {
        Forget(k);
        return 0;
    }
    const Color bg = camera.backgroundColor();
    // This may be the kept screen texture rather than the real screen, so it is remembered to be
    // bound again after the layer is drawn.
    RenderTexture* screen = device.renderTarget();
    // With 3 drawables held and 5 settled, only the fourth and fifth are drawn, over what the
    // texture already has. A new texture starts from 0.
    const std::size_t from = have ? k.held.size() : 0;
    if (use > from) {
        if (!have) {
            Forget(k);
            k.texture = std::make_shared<RenderTexture>(ctx.targetWidth, ctx.targetHeight);
            k.texture->SetName("drawn layer");
        }
        device.SetRenderTarget(k.texture.get());
        if (device.renderTarget() != k.texture.get()) {
            device.SetRenderTarget(screen);
            device.SetClip(v);
            Forget(k);
            return 0;
        }
        device.SetClip(v);
        // Growing a layer must not clear it, as that would wipe out the drawables below.
        if (from == 0) device.Clear(bg);
        {
            TextureEffectCache::Gather gather(k.pins);
            for (std::size_t i = from; i < use; ++i) DrawGuarded(pass.items[i], ctx);
        }
        device.SetRenderTarget(screen);
        device.SetClip(v);
        k.view = view;
        k.held.assign(pass.digests.begin(), pass.digests.begin() + static_cast<std::ptrdiff_t>(use));
        ++layerBuilds_;
    } else {
        ++layerCopies_;
    }
    if (!device.CopyRect(*k.texture, v)) {
        // Drawn the usual way after all.
        Forget(k);
        // Pass items below use are skipped by the caller, so they have to be drawn here, on a
        // fresh background.
        device.Clear(bg);
        for (std::size_t i = 0; i < use; ++i) DrawGuarded(pass.items[i], ctx);
    }
    return use;
}

void RenderPipeline::SetDrawnLayers(bool on) { layersOn_ = on; }

void RenderPipeline::SetDrawnScreen(bool on) { screenOn_ = on; }

// Overlays have no camera and so no depth; layer, order and sequence number alone decide which
// lies on top.
std::vector<IDrawable*> RenderPipeline::Overlays() const {
    struct Item {
        IDrawable* d;
        int layer;
        int order;
        std::uint64_t seq;
    };
    std::vector<Item> items;
    for (const Entry& e : drawables_) {
        if (!Alive(e) || !e.drawable->IsScreenOverlay()) continue;
        items.push_back(
            {e.drawable, SortingLayers::Order(e.drawable->sortingLayer()), e.drawable->sortingOrder(), e.seq});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
    });
    std::vector<IDrawable*> out;
    out.reserve(items.size());
    for (const Item& it : items) out.push_back(it.d);
    return out;
}

// Flips y for a top-left target: on a screen 600 high, y 0 lands at 600 and y 600 at 0. There is
// no camera in this context, so drawables must cope with a null one.
DrawContext RenderPipeline::OverlayContext(GraphicsDevice& device) {
    const int w = device.screenWidth(), h = device.screenHeight();
    Matrix4x4 m(0.0f);  // m[column][row]: (x, y) bottom-left pixels -> (x, h - y)
    m[0][0] = 1.0f;
    m[1][1] = -1.0f;
    m[3][1] = static_cast<float>(h);
    m[3][3] = 1.0f;
    return DrawContext{device, nullptr, m, w, h, RectInt{0, 0, w, h}};
}

// Tries three ways in turn: copy the kept screen, build it anew and copy it, or draw straight to
// the screen. Each later way runs only if the earlier ones left useScreen false.
void RenderPipeline::DrawScreenPass(GraphicsDevice& device, bool includeTextureCameras) {
    if (busy_) {
        Log::Error("A frame was asked to render while one is being drawn; skipped");
        return;
    }
    busy_ = true;
    ++g_passSerial;
    std::erase_if(drawables_, [&](const Entry& e) {
        if (Alive(e)) return false;
        // The address has to leave the set as well as the list, or the two would disagree about
        // what is registered.
        registered_.erase(e.drawable);
        return true;
    });
    std::vector<Camera*> cams = cameras();
    // Lower depth draws first; stable sorting keeps cameras of equal depth in the order they were
    // registered.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    RasterAhead::DropExpired(engine_ ? engine_->time().frameCount : 0);
    // What this frame will rasterize starts on the workers at once, drawn in parallel rather than
    // one after the other as the draws reach it.
    for (Camera* c : cams) {
        if (includeTextureCameras || !c->targetTexture()) PrepareCamera(*c, 2);
    }
    if (includeTextureCameras) {
        // These go first so that the screen cameras' digests and draws, taken below, meet textures
        // already drawn for this frame.
        for (Camera* c : cams) {
            if (c->targetTexture()) DrawTextureCamera(device, *c);
        }
    }
    std::vector<CameraPass> passes;
    for (Camera* c : cams) {
        if (!c->targetTexture()) passes.push_back(MakePass(device, *c, true));
    }
    const std::vector<IDrawable*> overlays = Overlays();
    const DrawContext octx = OverlayContext(device);

    // The screen as a whole: when every camera's drawables can tell their state and that held
    // still, the screen with the still leading overlays over it is kept in a texture too.
    const bool keepScreen = layersOn_ && screenOn_;
    // From here on, 0 means that the screen cannot be kept this frame.
    std::uint64_t screenKey = keepScreen ? HashMix(device.id(), std::uint64_t{passes.size()}) : 0;
    for (const CameraPass& p : passes) {
        if (!screenKey || p.digests.size() != p.items.size()) {
            screenKey = 0;
            break;
        }
        screenKey = HashMix(screenKey, ViewKey(*p.camera, p.ctx));
        for (const std::uint64_t d : p.digests) screenKey = HashMix(screenKey, d);
    }
    const RectInt whole{0, 0, device.screenWidth(), device.screenHeight()};
    KeptPicture& k = screen_.picture;
    std::size_t firstOverlay = 0;
    bool useScreen = false;
    std::vector<std::uint64_t> digests;
    std::vector<float> areas;
    std::size_t still = 0, settled = 0;
    bool tracked = false;
    // Overlays lay themselves out when their digests are taken: after the cameras are drawn, as
    // drawing would have it, unless the kept screen stands in for the cameras.
    auto track = [&] {
        // Must run at most once a pass, because Track adds one to the counts each time; tracked
        // guards that.
        Digests(octx, overlays, digests, areas);
        std::tie(still, settled) = Track(k, digests);
        tracked = true;
    };
    // Takes the kept screen as the base of the frame and skips the overlays it contains. If the
    // copy fails, useScreen stays false and the frame is drawn directly.
    auto copy = [&](std::size_t use) {
        device.SetRenderTarget(nullptr);
        device.FillMargins();
        device.SetClip(std::nullopt);
        if (!device.CopyRect(*k.texture, whole)) {
            Forget(k);
            return;
        }
        useScreen = true;
        firstOverlay = use;
        drawn_ += static_cast<int>(use);
    };
    if (screenKey && k.texture && k.view == screenKey && k.texture->width() == whole.w &&
        k.texture->height() == whole.h) {
        track();
        if (Holds(k, screenKey, digests, still, whole.w, whole.h)) {
            // As with a camera layer, newly settled overlays are added on top of what the texture
            // holds, without drawing the cameras again.
            const std::size_t from = k.held.size(), use = std::max(from, settled);
            bool ready = true;
            if (use > from) {
                device.SetRenderTarget(k.texture.get());
                ready = device.renderTarget() == k.texture.get();
                if (ready) {
                    device.SetClip(std::nullopt);
                    TextureEffectCache::Gather gather(k.pins);
                    for (std::size_t i = from; i < use; ++i) DrawGuarded(overlays[i], octx);
                    k.held.assign(digests.begin(), digests.begin() + static_cast<std::ptrdiff_t>(use));
                    ++screenBuilds_;
                }
            } else {
                ++screenCopies_;
            }
            for (const CameraPass& p : passes) drawn_ += static_cast<int>(p.items.size());
            if (ready)
                copy(use);
            else
                Forget(k);
        }
    }
    // A texture is built only when the key equals that of the pass before, so a screen that
    // changes each frame does not pay for one.
    if (!useScreen && screenKey && screenKey == screen_.lastKey) {
        Forget(k);
        k.texture = std::make_shared<RenderTexture>(whole.w, whole.h);
        k.texture->SetName("drawn screen");
        device.SetRenderTarget(k.texture.get());
        if (device.renderTarget() == k.texture.get()) {
            TextureEffectCache::Gather gather(k.pins);
            device.SetClip(std::nullopt);
            device.Clear(Color::Black());
            // Cameras without a target go into the texture here, and may still use their own
            // layers on the way.
            for (CameraPass& p : passes) DrawPass(device, p, k.texture.get());
            if (!tracked) track();
            device.SetRenderTarget(k.texture.get());
            device.SetClip(std::nullopt);
            // Takes all overlays that held still since the last pass, settled or not; later growth
            // waits for settled ones.
            for (std::size_t i = 0; i < still; ++i) DrawGuarded(overlays[i], octx);
            k.view = screenKey;
            k.held.assign(digests.begin(), digests.begin() + static_cast<std::ptrdiff_t>(still));
            ++screenBuilds_;
            copy(still);
        } else {
            Forget(k);
        }
    }
    if (!useScreen) {
        if (keepScreen) Forget(k);
        // Whatever no camera covers is black, not last frame's leftovers.
        device.SetRenderTarget(nullptr);
        device.FillMargins();
        device.SetClip(std::nullopt);
        device.Clear(Color::Black());
        for (CameraPass& p : passes) DrawPass(device, p, nullptr);
        // Keeps the counts running on frames drawn directly, so a later build knows which overlays
        // held still.
        if (screenKey && !tracked) track();
        if (!screenKey && keepScreen) {
            // Without a key the overlays were not tracked, so old counts would claim a stillness
            // nobody checked.
            k.digests.clear();
            k.still.clear();
        }
    }
    if (keepScreen) screen_.lastKey = screenKey;
    device.SetRenderTarget(nullptr);
    device.SetClip(std::nullopt);
    for (std::size_t i = firstOverlay; i < overlays.size(); ++i) DrawGuarded(overlays[i], octx);
    drawn_ += static_cast<int>(overlays.size() - firstOverlay);
    device.SetRenderTarget(nullptr);
    // The last draw is done, so the pins given up during the pass can go.
    released_.clear();
    busy_ = false;
}

// Presents only on a device with a window; a headless one draws just when asked to. The trimming
// at the end runs either way, even with no device, so the caches do not grow.
void RenderPipeline::RenderFrame() {
    GraphicsDevice* device = DeviceOf(engine_);
    if (device && !device->headless()) {
        DrawScreenPass(*device, true);
        device->Present();
    } else if (device && drawHeadless_) {
        DrawScreenPass(*device, true);
    }
    Sprite::TrimRasterizations();
    TextureEffectCache::EndFrame();
}

void RenderPipeline::RenderScreen() {
    if (GraphicsDevice* device = DeviceOf(engine_)) DrawScreenPass(*device, true);
}

PixelImage RenderPipeline::CaptureScreen() {
    GraphicsDevice* device = DeviceOf(engine_);
    if (!device) {
        Log::Error("Cannot capture the screen: no graphics device");
        return {};
    }
    DrawScreenPass(*device, true);
    // Reading takes the bound target, so the screen is bound first.
    device->SetRenderTarget(nullptr);
    return device->ReadPixels();
}

// Draws one camera outside the frame, without kept layers, and puts back the target that was bound
// before. It shares the busy flag with the screen pass, so a drawable cannot start it from within
// a draw.
void RenderPipeline::RenderCamera(Camera& camera) {
    GraphicsDevice* device = DeviceOf(engine_);
    if (!device) {
        Log::Warning("Camera render skipped: no graphics device");
        return;
    }
    if (busy_) {
        Log::Error("A camera was asked to render while a frame is being drawn; skipped");
        return;
    }
    busy_ = true;
    ++g_passSerial;
    RenderTexture* previous = device->renderTarget();
    PrepareCamera(camera);
    DrawCamera(*device, camera);
    device->SetRenderTarget(previous);
    busy_ = false;
}

}  // namespace eng
