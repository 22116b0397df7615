/*
 * Backs a drawable texture with an SDL target texture: creates it cleared, reads its pixels back,
 * and lets go of it on the device when destroyed. Creating and reading both bind the texture
 * directly through SDL for a moment, so each restores the previous target and has the device
 * reapply its clip.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    // A request for 0 x 9000 becomes 1 x 8192.
    const int w = std::clamp(width, 1, kMaxSize), h = std::clamp(height, 1, kMaxSize);
    if (w != width || h != height) {
        Log::Error("Render texture size {} x {} is outside 1..{}; using {} x {}", width, height, kMaxSize, w, h);
    }
    SetSize(w, h);
}

// Unbinds itself if it is the current target, so the device is not left pointing at a destroyed
// object.
RenderTexture::~RenderTexture() {
    GraphicsDevice* d = GraphicsDevice::Current();
    if (d && d->renderTarget() == this) d->SetRenderTarget(nullptr);
}

SDL_Texture* RenderTexture::CreateHandle(GraphicsDevice& device) const {
    SDL_Renderer* r = device.renderer();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width(), height());
    if (!t) {
        Log::Error("Could not make render texture '{}' ({} x {}): {}", name(), width(), height(), SDL_GetError());
        return nullptr;
    }
    // New targets start transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, t);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, previous);
    device.ReapplyClip();
    return t;
}

PixelImage RenderTexture::ReadPixels() const {
    GraphicsDevice* d = GraphicsDevice::Current();
    // Checks for an existing handle first, so reading a texture that was never used returns a
    // blank picture of the right size without creating anything on the device.
    if (!d || !d->initialized() || !currentHandle()) return PixelImage(width(), height());
    SDL_Texture* t = Handle(*d);
    if (!t) return PixelImage(width(), height());
    SDL_Renderer* r = d->renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, t);
    PixelImage img(width(), height());
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch()) != 0) {
        Log::Error("Could not read render texture '{}': {}", name(), SDL_GetError());
    }
    SDL_SetRenderTarget(r, previous);
    d->ReapplyClip();
    return img;
}

}  // namespace eng
