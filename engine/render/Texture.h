#pragma once

#include "engine/core/Asset.h"
#include "engine/render/FilterMode.h"
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

struct SDL_Texture;

namespace eng {

class GraphicsDevice;

// A picture the device can draw. Plain textures keep their pixels in memory and upload them to
// the device on first use (so they can be made before a device exists and survive a device
// change); render textures live on the device only. A texture that can remake its pixels (an
// SVG rasterization, a file) is given a pixel source and keeps only the device copy once
// uploaded: the source remakes the pixels when they are read or a new device needs them.
class Texture : public Asset {
public:
    Texture();
    ~Texture() override;

    // Empty pictures give a 1 x 1 transparent texture (and a log line).
    static std::shared_ptr<Texture> FromPixels(const PixelImage& image);
    // A w x h picture `source` makes whenever it is needed (uploaded, read), never kept in memory:
    // for pictures that can be read again, like a photograph's file.
    static std::shared_ptr<Texture> FromSource(int w, int h, std::function<std::optional<PixelImage>()> source);

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);

    // Remakes the current picture (same size); set after SetPixels. Nothing from it keeps the
    // memory copy.
    using PixelSource = std::function<std::optional<PixelImage>()>;
    void SetPixelSource(PixelSource source) { source_ = std::move(source); }
    // The pixels in memory; null for render textures and for sourced textures once uploaded.
    const PixelImage* pixels() const { return cpu_ ? &*cpu_ : nullptr; }
    // A texture with a pixel source lets go of its memory copy (for one that is read, never
    // drawn); the source makes the pixels again when they are needed. Others keep theirs.
    void DropPixels() const {
        if (source_) cpu_.reset();
    }
    // Replaces the picture (and the size). Ignored, with a log line, on a render texture.
    void SetPixels(const PixelImage& image);
    // The current content: the memory copy, or what the device holds.
    virtual PixelImage ReadPixels() const;
    // Bumped whenever the content changes (new pixels, a render into it); lets caches of derived
    // pictures notice.
    std::uint64_t contentVersion() const { return contentVersion_; }

    virtual bool isRenderTexture() const { return false; }
    std::string_view TypeName() const override { return "Texture"; }

    // The device texture for this device, made or uploaded as needed. Null when it cannot be made.
    SDL_Texture* Handle(GraphicsDevice& device) const;
    // Forgets device textures of a device that is going away.
    static void ReleaseDeviceTextures(std::uint64_t deviceId);

protected:
    virtual SDL_Texture* CreateHandle(GraphicsDevice& device) const;
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void BumpContent() { ++contentVersion_; }
    void DropHandle() const;
    SDL_Texture* currentHandle() const { return handle_; }

private:
    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    mutable std::optional<PixelImage> cpu_;
    PixelSource source_;
    std::uint64_t contentVersion_ = 1;
    mutable SDL_Texture* handle_ = nullptr;
    mutable std::uint64_t handleDevice_ = 0;
    mutable std::uint64_t uploadedVersion_ = 0;
};

}  // namespace eng
