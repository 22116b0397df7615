/*
 * Keeps a picture's pixels in step with its copy on the graphics device. Changing the pixels only
 * raises the content version; Handle compares that with the version last uploaded and does the
 * device work when a draw needs it. Pixels come from memory or, for textures with a source, are
 * remade on demand and let go after the upload. Live textures are listed so that a departing
 * device's copies can be dropped from all of them.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>

#include <unordered_set>

namespace eng {

namespace {
// Never destroyed: cached textures can outlive every other static at exit.
std::unordered_set<Texture*>& LiveTextures() {
    static auto* live = new std::unordered_set<Texture*>();
    return *live;
}

SDL_ScaleMode ScaleOf(FilterMode m) { return m == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear; }
}  // namespace

Texture::Texture() { LiveTextures().insert(this); }

Texture::~Texture() {
    DropHandle();
    LiveTextures().erase(this);
}

std::shared_ptr<Texture> Texture::FromPixels(const PixelImage& image) {
    auto t = std::make_shared<Texture>();
    t->SetPixels(image);
    return t;
}

std::shared_ptr<Texture> Texture::FromSource(int w, int h, std::function<std::optional<PixelImage>()> source) {
    auto t = std::make_shared<Texture>();
    // The source must deliver exactly this size, since ReadPixels rejects any other.
    t->SetSize(std::max(w, 1), std::max(h, 1));
    t->SetPixelSource(std::move(source));
    return t;
}

void Texture::SetFilterMode(FilterMode mode) {
    filter_ = mode;
    if (handle_) SDL_SetTextureScaleMode(handle_, ScaleOf(mode));
}

void Texture::SetPixels(const PixelImage& image) {
    // The old source would remake the old picture, so it goes first; a caller with a new one sets
    // it afterwards.
    source_ = nullptr;
    if (isRenderTexture()) {
        Log::Error("Cannot set the pixels of render texture '{}'", name());
        return;
    }
    if (image.empty()) {
        Log::Warning("Texture '{}' was given an empty picture; using 1 x 1 transparent", name());
        cpu_ = PixelImage(1, 1);
    } else {
        cpu_ = image;
    }
    // A device texture has a fixed size. One of the same size is kept and just filled again at the
    // next Handle call.
    if (cpu_->width() != width_ || cpu_->height() != height_) DropHandle();
    SetSize(cpu_->width(), cpu_->height());
    BumpContent();
}

PixelImage Texture::ReadPixels() const {
    if (cpu_) return *cpu_;
    if (source_) {
        // A source that fails or returns another size gives a blank picture of the expected size
        // below, so callers can rely on the dimensions.
        if (auto img = source_(); img && img->width() == width_ && img->height() == height_) return std::move(*img);
        Log::Error("Texture '{}' could not remake its pixels", name());
    }
    return PixelImage(width_, height_);
}

void Texture::DropHandle() const {
    if (handle_) SDL_DestroyTexture(handle_);
    handle_ = nullptr;
    handleDevice_ = 0;
    // Content versions start at 1, so 0 makes the next handle upload.
    uploadedVersion_ = 0;
}

void Texture::ReleaseDeviceTextures(std::uint64_t deviceId) {
    for (Texture* t : LiveTextures()) {
        // Dropping a handle leaves the set itself unchanged, so the loop may go on.
        if (t->handle_ && t->handleDevice_ == deviceId) t->DropHandle();
    }
}

SDL_Texture* Texture::CreateHandle(GraphicsDevice& device) const {
    SDL_Texture* t = SDL_CreateTexture(device.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       std::max(width_, 1), std::max(height_, 1));
    if (!t) Log::Error("Could not make texture '{}' ({} x {}): {}", name(), width_, height_, SDL_GetError());
    return t;
}

SDL_Texture* Texture::Handle(GraphicsDevice& device) const {
    if (!device.renderer()) return nullptr;
    // A handle belongs to the renderer that made it and cannot be drawn by another device.
    if (handle_ && handleDevice_ != device.id()) DropHandle();
    if (!handle_) {
        handle_ = CreateHandle(device);
        if (!handle_) return nullptr;
        handleDevice_ = device.id();
        SDL_SetTextureScaleMode(handle_, ScaleOf(filter_));
    }
    // Render textures have no pixels to upload: their content is drawn on the device.
    if (isRenderTexture() || uploadedVersion_ == contentVersion_) return handle_;
    if (!cpu_ && source_) cpu_ = ReadPixels();
    if (cpu_) {
        if (SDL_UpdateTexture(handle_, nullptr, cpu_->data(), cpu_->pitch()) != 0) {
            Log::Error("Could not upload texture '{}': {}", name(), SDL_GetError());
        }
        uploadedVersion_ = contentVersion_;
        // The source can remake the pixels, so the memory copy is needed only for the upload.
        // Without a source it is the only copy and stays.
        if (source_) cpu_.reset();
    }
    return handle_;
}

}  // namespace eng
