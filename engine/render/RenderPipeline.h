#pragma once

#include "engine/render/PixelImage.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace eng {

class Camera;
class Engine;
class GraphicsDevice;
class IDrawable;

// Draws a frame: cameras by depth (render-texture cameras first), each clearing by its flags and
// drawing the drawables its culling mask admits, then the screen overlays, then Present in a
// window. Headless, the screen is drawn only for captures. An engine service: it hooks itself
// into FramePhase::Render of the engine it was made in.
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

    // Drawables drawn by the last RenderScreen / RenderFrame / RenderCamera calls since the
    // counter was reset.
    int drawnCount() const { return drawn_; }
    void ResetStats() { drawn_ = 0; }

private:
    struct Entry {
        IDrawable* drawable;
        Ref<Object> owner;  // empty when the drawable is not an Object
        bool hasOwner;
        std::uint64_t seq;
    };
    bool Alive(const Entry& e) const;
    void DrawCamera(GraphicsDevice& device, Camera& camera);
    void DrawOverlays(GraphicsDevice& device);
    void DrawScreenPass(GraphicsDevice& device, bool includeTextureCameras);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<Entry> drawables_;
    std::unordered_set<IDrawable*> registered_;
    std::vector<Ref<Camera>> cameras_;
    std::uint64_t nextOrder_ = 1;
    int drawn_ = 0;
    bool busy_ = false;
    bool drawHeadless_ = false;
};

}  // namespace eng
