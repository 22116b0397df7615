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

GraphicsDevice* DeviceOf(Engine* engine) {
    if (engine) {
        if (GraphicsDevice* d = engine->FindService<GraphicsDevice>(); d && d->initialized()) return d;
    }
    GraphicsDevice* d = GraphicsDevice::Current();
    return d && d->initialized() ? d : nullptr;
}

bool InMask(int mask, int layer) {
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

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
    if (engine_) hook_ = engine_->AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderPipeline::~RenderPipeline() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

RenderPipeline& RenderPipeline::Get() { return Engine::Current().Service<RenderPipeline>(); }

void RenderPipeline::Register(IDrawable* drawable) {
    if (!drawable) return;
    if (!registered_.insert(drawable).second) {
        // Known already; unless that entry belongs to a destroyed object now at the same address.
        auto it =
            std::find_if(drawables_.begin(), drawables_.end(), [&](const Entry& e) { return e.drawable == drawable; });
        if (it != drawables_.end() && Alive(*it)) return;
        if (it != drawables_.end()) drawables_.erase(it);
    }
    Object* owner = dynamic_cast<Object*>(drawable);
    drawables_.push_back({drawable, Ref<Object>(owner), owner != nullptr, nextOrder_++});
}

void RenderPipeline::Unregister(IDrawable* drawable) {
    if (!registered_.erase(drawable)) return;
    std::erase_if(drawables_, [&](const Entry& e) { return e.drawable == drawable; });
}

bool RenderPipeline::Alive(const Entry& e) const { return !e.hasOwner || e.owner.get() != nullptr; }

void RenderPipeline::RegisterCamera(Camera* camera) {
    if (!camera) return;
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

bool RenderPipeline::DrawnBy(const Entry& e, const Camera& camera) const {
    if (!Alive(e)) return false;
    const IDrawable* d = e.drawable;
    if (d->IsScreenOverlay()) return false;
    if (const Camera* only = d->targetCamera(); only && only != &camera) return false;
    return InMask(camera.cullingMask(), d->drawLayer());
}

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

void RenderPipeline::DrawCamera(GraphicsDevice& device, Camera& camera, bool useLayers) {
    device.SetRenderTarget(camera.targetTexture().get());
    const int tw = device.targetWidth(), th = device.targetHeight();
    const RectInt viewport = ViewportOf(camera, th);
    device.SetClip(viewport);
    useLayers = useLayers && layersOn_ && !camera.targetTexture() &&
                camera.clearFlags() == CameraClearFlags::SolidColor && viewport.w > 0 && viewport.h > 0;
    if (camera.clearFlags() == CameraClearFlags::SolidColor && !useLayers) device.Clear(camera.backgroundColor());

    const DrawContext ctx = ContextFor(device, camera, tw, th);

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
        items.push_back({d, SortingLayers::Order(d->sortingLayer()), d->sortingOrder(),
                         std::isfinite(depth) ? depth : 0.0f, e.seq});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, b.depth, a.seq) < std::tie(b.layer, b.order, a.depth, b.seq);
    });
    std::size_t first = 0;
    if (useLayers) {
        std::vector<IDrawable*> ordered;
        ordered.reserve(items.size());
        for (const Item& it : items) ordered.push_back(it.d);
        first = DrawLayer(device, camera, ctx, ordered);
        if (first == 0) device.Clear(camera.backgroundColor());
    }
    for (std::size_t i = first; i < items.size(); ++i) DrawGuarded(items[i].d, ctx);
    drawn_ += static_cast<int>(items.size());
    device.SetClip(std::nullopt);
}

std::size_t RenderPipeline::DrawLayer(GraphicsDevice& device, Camera& camera, const DrawContext& ctx,
                                      const std::vector<IDrawable*>& drawables) {
    std::erase_if(layers_, [](const DrawnLayer& l) { return !l.camera; });
    auto found = std::find_if(layers_.begin(), layers_.end(), [&](const DrawnLayer& l) { return l.camera == &camera; });
    if (found == layers_.end()) {
        layers_.push_back({Ref<Camera>(&camera), nullptr, 0, {}});
        found = std::prev(layers_.end());
    }
    DrawnLayer& layer = *found;

    // The leading drawables that can tell their state, and how many of them held still.
    std::vector<std::uint64_t> digests;
    float area = 0, stableArea = 0;
    std::size_t stable = 0;
    for (IDrawable* d : drawables) {
        float a = 0;
        std::uint64_t digest = 0;
        try {
            digest = d->LayerDigest(ctx, a);
        } catch (const std::exception& e) {
            Log::Error("Exception while drawing: {}", e.what());
        }
        if (digest == 0) break;
        digests.push_back(digest);
        area += a;
        if (stable + 1 == digests.size() && stable < layer.digests.size() && layer.digests[stable] == digest) {
            ++stable;
            stableArea = area;
        }
    }
    layer.digests = std::move(digests);

    const RectInt& v = ctx.viewport;
    if (stable == 0 || stableArea < 0.5f * static_cast<float>(v.w) * static_cast<float>(v.h)) {
        layer.texture.reset();
        layer.key = 0;
        return 0;
    }
    const Color bg = camera.backgroundColor();
    std::uint64_t key = HashMix(HashMix(device.id(), std::uint64_t{stable}), std::uint64_t(ctx.targetWidth));
    key = HashMix(HashMix(key, std::uint64_t(ctx.targetHeight)),
                  (std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    key = HashMix(key, (std::uint64_t(std::uint32_t(v.w)) << 32) | std::uint32_t(v.h));
    for (const float c : {bg.r, bg.g, bg.b, bg.a, ctx.nearClip, ctx.farClip}) key = HashMix(key, c);
    key = HashMix(key, std::uint64_t{camera.orthographic()});
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) key = HashMix(key, ctx.worldToPixel[c][r]);
    }
    for (std::size_t i = 0; i < stable; ++i) key = HashMix(key, layer.digests[i]);
    key = key ? key : 1;

    RenderTexture* screen = device.renderTarget();
    if (layer.key != key || !layer.texture || layer.texture->width() != ctx.targetWidth ||
        layer.texture->height() != ctx.targetHeight) {
        if (!layer.texture || layer.texture->width() != ctx.targetWidth ||
            layer.texture->height() != ctx.targetHeight) {
            layer.texture = std::make_shared<RenderTexture>(ctx.targetWidth, ctx.targetHeight);
            layer.texture->SetName("drawn layer");
        }
        layer.key = 0;
        device.SetRenderTarget(layer.texture.get());
        if (device.renderTarget() != layer.texture.get()) {
            device.SetRenderTarget(screen);
            device.SetClip(v);
            layer.texture.reset();
            return 0;
        }
        device.SetClip(v);
        device.Clear(bg);
        for (std::size_t i = 0; i < stable; ++i) DrawGuarded(drawables[i], ctx);
        device.SetRenderTarget(screen);
        device.SetClip(v);
        layer.key = key;
        ++layerBuilds_;
    } else {
        ++layerCopies_;
    }
    if (!device.CopyRect(*layer.texture, v)) {
        // Drawn the usual way after all.
        layer.texture.reset();
        layer.key = 0;
        device.Clear(bg);
        for (std::size_t i = 0; i < stable; ++i) DrawGuarded(drawables[i], ctx);
    }
    return stable;
}

void RenderPipeline::SetDrawnLayers(bool on) { layersOn_ = on; }

void RenderPipeline::DrawOverlays(GraphicsDevice& device) {
    device.SetRenderTarget(nullptr);
    device.SetClip(std::nullopt);
    const int w = device.screenWidth(), h = device.screenHeight();
    Matrix4x4 m(0.0f);  // m[column][row]: (x, y) bottom-left pixels -> (x, h - y)
    m[0][0] = 1.0f;
    m[1][1] = -1.0f;
    m[3][1] = static_cast<float>(h);
    m[3][3] = 1.0f;
    DrawContext ctx{device, nullptr, m, w, h, RectInt{0, 0, w, h}};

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
    for (const Item& it : items) DrawGuarded(it.d, ctx);
    drawn_ += static_cast<int>(items.size());
}

void RenderPipeline::DrawScreenPass(GraphicsDevice& device, bool includeTextureCameras) {
    if (busy_) {
        Log::Error("A frame was asked to render while one is being drawn; skipped");
        return;
    }
    busy_ = true;
    std::erase_if(drawables_, [&](const Entry& e) {
        if (Alive(e)) return false;
        registered_.erase(e.drawable);
        return true;
    });
    std::vector<Camera*> cams = cameras();
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    RasterAhead::DropExpired(engine_ ? engine_->time().frameCount : 0);
    // What this frame will rasterize starts on the workers at once, drawn in parallel rather than
    // one after the other as the draws reach it.
    for (Camera* c : cams) {
        if (includeTextureCameras || !c->targetTexture()) PrepareCamera(*c, 2);
    }
    if (includeTextureCameras) {
        for (Camera* c : cams) {
            if (c->targetTexture()) DrawCamera(device, *c);
        }
    }
    // Whatever no camera covers is black, not last frame's leftovers.
    device.SetRenderTarget(nullptr);
    device.FillMargins();
    device.SetClip(std::nullopt);
    device.Clear(Color::Black());
    for (Camera* c : cams) {
        if (!c->targetTexture()) DrawCamera(device, *c, true);
    }
    DrawOverlays(device);
    device.SetRenderTarget(nullptr);
    busy_ = false;
}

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
    device->SetRenderTarget(nullptr);
    return device->ReadPixels();
}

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
    RenderTexture* previous = device->renderTarget();
    PrepareCamera(camera);
    DrawCamera(*device, camera);
    device->SetRenderTarget(previous);
    busy_ = false;
}

}  // namespace eng
