#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RectInt.h"

#include "engine/core/Object.h"
#include "engine/render/DrawContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

class Camera;
class Engine;
class GraphicsDevice;
class IDrawable;
class RenderTexture;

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

    // Counts the passes drawn (frames, captures, single cameras); a drawable can tell whether a
    // LayerDigest and a Draw belong to the same pass.
    static std::uint64_t passSerial();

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
    // On by default (with the drawn layers); off keeps the cameras' layers only.
    void SetDrawnScreen(bool on);
    // Times the whole screen was copied from its texture, and times that texture was drawn.
    int screenCopies() const { return screenCopies_; }
    int screenBuilds() const { return screenBuilds_; }
    // Frames a render-texture camera was not drawn because its target held what it would draw.
    int targetsKept() const { return targetsKept_; }

private:
    struct Entry {
        IDrawable* drawable;
        Ref<Object> owner;  // empty when the drawable is not an Object
        bool hasOwner;
        std::uint64_t seq;
    };
    // A picture kept in a texture: drawn for a view, holding the leading drawables whose
    // digests are `held`, in order; with how long each leading drawable has held still.
    struct KeptPicture {
        std::shared_ptr<RenderTexture> texture;
        std::uint64_t view = 0;                         // 0 when the texture holds nothing usable
        std::vector<std::uint64_t> held;                // what the texture holds
        std::vector<std::uint64_t> digests;             // last frame's leading digests
        std::vector<int> still;                         // frames each of them has held still
        std::vector<std::shared_ptr<const void>> pins;  // the effect copies the texture was drawn from
    };
    struct DrawnLayer {
        Ref<Camera> camera;
        KeptPicture picture;
    };
    // A camera's drawables in drawing order, its context, and the digests of the leading ones
    // that can tell their state (screen cameras only).
    struct CameraPass {
        Camera* camera;
        DrawContext ctx;
        bool layered;  // may keep a drawn layer
        std::vector<IDrawable*> items;
        std::vector<std::uint64_t> digests;
        std::vector<float> areas;
    };
    // The screen kept whole: every camera and the still leading overlays.
    struct DrawnScreen {
        KeptPicture picture;
        std::uint64_t lastKey = 0;  // every camera's view and digests last frame
    };
    // Frames a drawable holds still before a kept picture grows over it.
    static constexpr int kSettleFrames = 10;
    // What a render-texture camera last drew into its target, and the target's version after.
    struct KeptTarget {
        Ref<Camera> camera;
        std::uint64_t key = 0;
        std::uint64_t version = 0;
        std::vector<std::shared_ptr<const void>> pins;  // the effect copies its last drawing used
    };
    // Pins of pictures let go this frame: what they showed is drawn again before the frame ends.
    std::vector<std::shared_ptr<const void>> released_;
    bool Alive(const Entry& e) const;
    // Alive, not an overlay, and admitted by the camera.
    bool DrawnBy(const Entry& e, const Camera& camera) const;
    static RectInt ViewportOf(const Camera& camera, int targetHeight);
    static DrawContext ContextFor(GraphicsDevice& device, const Camera& camera, int targetWidth, int targetHeight);
    CameraPass MakePass(GraphicsDevice& device, Camera& camera, bool useLayers);
    static void Digests(const DrawContext& ctx, const std::vector<IDrawable*>& drawables,
                        std::vector<std::uint64_t>& digests, std::vector<float>& areas);
    // The camera's view as drawing sees it: device, target, viewport, background, matrix.
    static std::uint64_t ViewKey(const Camera& camera, const DrawContext& ctx);
    void DrawCamera(GraphicsDevice& device, Camera& camera);
    // A camera with a target texture, in a frame: not drawn again while it would draw the same.
    void DrawTextureCamera(GraphicsDevice& device, Camera& camera);
    // Draws a prepared camera; a camera without a target texture draws into `screen`.
    void DrawPass(GraphicsDevice& device, CameraPass& pass, RenderTexture* screen);
    // Draws or copies the stable leading drawables of a camera that clears to a solid colour
    // (the clear included); how many of its drawables it covered (0: none, nothing was drawn).
    std::size_t DrawLayer(GraphicsDevice& device, const CameraPass& pass);
    // Updates how long each leading digest held still; returns how many of the leading ones
    // held still since last frame, and how many of those for kSettleFrames.
    static std::pair<std::size_t, std::size_t> Track(KeptPicture& k, const std::vector<std::uint64_t>& digests);
    // Whether the picture was drawn for this view and holds only drawables still this frame.
    static bool Holds(const KeptPicture& k, std::uint64_t view, const std::vector<std::uint64_t>& digests,
                      std::size_t still, int width, int height);
    void Forget(KeptPicture& k);
    std::vector<IDrawable*> Overlays() const;
    static DrawContext OverlayContext(GraphicsDevice& device);
    void DrawScreenPass(GraphicsDevice& device, bool includeTextureCameras);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<Entry> drawables_;
    std::unordered_set<IDrawable*> registered_;
    std::vector<Ref<Camera>> cameras_;
    std::uint64_t nextOrder_ = 1;
    int drawn_ = 0;
    std::vector<DrawnLayer> layers_;
    DrawnScreen screen_;
    std::vector<KeptTarget> targets_;
    int targetsKept_ = 0;
    bool screenOn_ = true;
    int screenCopies_ = 0;
    int screenBuilds_ = 0;
    bool layersOn_ = true;
    int layerCopies_ = 0;
    int layerBuilds_ = 0;
    bool busy_ = false;
    bool drawHeadless_ = false;
};

}  // namespace eng
