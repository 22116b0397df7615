#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RectInt.h"

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace eng {

class Camera;
class Engine;
class GraphicsDevice;
class IDrawable;
class RenderTexture;
struct DrawContext;

// Draws a frame: cameras by depth (render-texture cameras first), each clearing by its flags and
// drawing the drawables its culling mask admits, then the screen overlays, then Present in a
// window. Headless, the screen is drawn only for captures. An engine service: it hooks itself
// into FramePhase::Render of the engine it was made in.
//
// Drawn layers: a screen camera that clears to a solid colour keeps the leading drawables whose
// LayerDigest held still since the last frame (a desk, a page behind everything) drawn into a
// texture of the screen's size, and copies it in place of drawing them while nothing about them
// or the camera changes. The copy is the same pixels drawing them would give. Kept only when
// they cover at least half of the camera's viewport.
class RenderPipeline {
public:
    RenderPipeline();
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // The current engine's pipeline (made on first use).
    static RenderPipeline& Get();

    void Register(IDrawable* drawable);
    void Unregister(IDrawable* drawable);
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    // Enabled cameras in registration order.
    std::vector<Camera*> cameras() const;

    // The frame hook: in a window, every enabled camera and the overlays, then Present; headless,
    // nothing (cameras render when asked).
    void RenderFrame();
    // Headless frames draw the screen too, as a window would (for frame profiles).
    void SetDrawHeadlessFrames(bool draw) { drawHeadless_ = draw; }
    // Every enabled render-texture camera, every screen camera and the overlays, into the screen.
    void RenderScreen();
    // RenderScreen, then the screen's pixels. Empty without an initialised device.
    PixelImage CaptureScreen();
    // One camera into its target (used by Camera::Render).
    void RenderCamera(Camera& camera);
    // Starts on worker threads the rasterizations drawing this camera now would make (at the
    // size its target and the drawables' places ask), kept until the draw that asks for them:
    // called frames before a render-to-texture, the render finds them made. Every frame does it
    // for the cameras it draws, so what one frame rasterizes is drawn in parallel.
    void PrepareCamera(Camera& camera, std::uint64_t holdFrames = RasterAhead::kHoldFrames);

    // Drawables drawn by the last RenderScreen / RenderFrame / RenderCamera calls since the
    // counter was reset.
    int drawnCount() const { return drawn_; }
    void ResetStats() { drawn_ = 0; }
    // On by default; off draws every drawable every frame (what was kept stays for when they
    // are turned on again).
    void SetDrawnLayers(bool on);
    // Times a drawn layer was copied in place of drawing, and times one was drawn anew.
    int layerCopies() const { return layerCopies_; }
    int layerBuilds() const { return layerBuilds_; }

private:
    struct Entry {
        IDrawable* drawable;
        Ref<Object> owner;  // empty when the drawable is not an Object
        bool hasOwner;
        std::uint64_t seq;
    };
    struct DrawnLayer {
        Ref<Camera> camera;
        std::shared_ptr<RenderTexture> texture;
        std::uint64_t key = 0;               // what the texture holds; 0 when nothing
        std::vector<std::uint64_t> digests;  // the leading drawables' digests last frame
    };
    bool Alive(const Entry& e) const;
    // Alive, not an overlay, and admitted by the camera.
    bool DrawnBy(const Entry& e, const Camera& camera) const;
    static RectInt ViewportOf(const Camera& camera, int targetHeight);
    static DrawContext ContextFor(GraphicsDevice& device, const Camera& camera, int targetWidth, int targetHeight);
    void DrawCamera(GraphicsDevice& device, Camera& camera, bool useLayers = false);
    // Draws or copies the stable leading drawables of a camera that clears to a solid colour
    // (the clear included); how many of `drawables` it covered (0: none, nothing was drawn).
    std::size_t DrawLayer(GraphicsDevice& device, Camera& camera, const DrawContext& ctx,
                          const std::vector<IDrawable*>& drawables);
    void DrawOverlays(GraphicsDevice& device);
    void DrawScreenPass(GraphicsDevice& device, bool includeTextureCameras);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<Entry> drawables_;
    std::unordered_set<IDrawable*> registered_;
    std::vector<Ref<Camera>> cameras_;
    std::uint64_t nextOrder_ = 1;
    int drawn_ = 0;
    std::vector<DrawnLayer> layers_;
    bool layersOn_ = true;
    int layerCopies_ = 0;
    int layerBuilds_ = 0;
    bool busy_ = false;
    bool drawHeadless_ = false;
};

}  // namespace eng
