#pragma once

#include "engine/core/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RectInt.h"
#include "engine/render/Vertex2D.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class RenderTexture;
class Texture;

// The SDL renderer everything is drawn with: a window with the accelerated driver (software as a
// fallback), or headless, the software renderer drawing into a surface. An engine service; the
// app initialises it.
class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Needs no display. Sizes are clamped to 1..8192.
    bool InitHeadless(int width, int height);
    // Centred on the first display unless a top-left position is given.
    bool InitWindow(const std::string& title, int width, int height, bool resizable,
                    std::optional<std::pair<int, int>> position = std::nullopt);
    void Shutdown();

    // The most recently initialised device still alive.
    static GraphicsDevice* Current();

    bool initialized() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }
    // Drawable pixels of the screen: the whole output, or the centred play area when the output
    // is wider than the widest shape allowed (SetMaxAspect).
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Pixels of the whole window (or headless surface) and where the screen sits in it.
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    RectInt screenArea() const { return RectInt{areaX_, areaY_, screenW_, screenH_}; }
    // Width over height beyond which the screen becomes a centred area of that shape, the sides
    // filled with the margin colour; 0 (the default) uses the whole output.
    void SetMaxAspect(float widthOverHeight);
    void SetMarginColor(Color color) { marginColor_ = color; }
    // Paints the output outside the screen area in the margin colour.
    void FillMargins();
    // Size of the current target (the screen or a render texture).
    int targetWidth() const;
    int targetHeight() const;

    // nullptr draws to the screen.
    void SetRenderTarget(RenderTexture* target);
    RenderTexture* renderTarget() const { return target_; }
    // Fills the clip rectangle (the whole target without one), ignoring blending.
    void Clear(Color color);
    // Top-left pixel rectangle of the current target; nothing removes the clip.
    void SetClip(std::optional<RectInt> clip);
    std::optional<RectInt> clip() const { return clip_; }
    // Triangles in target pixels; a null texture draws flat colour. Out-of-range indices drop
    // the call with a log line.
    void DrawGeometry(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const int> indices,
                      BlendMode blend);
    // Copies a rectangle of a texture of the target's size to the same place in the target,
    // replacing what is there (no blending, no scaling). False when nothing was copied.
    bool CopyRect(const Texture& source, RectInt rect);
    // The current target's pixels.
    PixelImage ReadPixels();
    void Present();
    // The window's drawable size changed (or, headless, the screen surface should change size).
    void OnResize(int width, int height);
    // Sets the clip again after something switched SDL targets behind the device's back.
    void ReapplyClip();

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // Different for every initialisation, so textures notice a new device.
    std::uint64_t id() const { return id_; }
    const std::string& rendererName() const { return rendererName_; }
    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

private:
    bool FinishInit();
    // Places the screen area in the output and points SDL's viewport at it.
    void UpdateArea();
    void ApplyViewport();
    // Draw errors repeat every frame; only the first few are logged.
    bool ShouldLog();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    RenderTexture* target_ = nullptr;
    std::optional<RectInt> clip_;
    bool headless_ = false;
    bool videoInit_ = false;
    int screenW_ = 0;
    int screenH_ = 0;
    int outputW_ = 0;
    int outputH_ = 0;
    int areaX_ = 0;
    int areaY_ = 0;
    float maxAspect_ = 0.0f;
    Color marginColor_ = Color::Black();
    std::uint64_t id_ = 0;
    std::string rendererName_;
    int drawCalls_ = 0;
    int errorsLogged_ = 0;
};

}  // namespace eng
