#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace eng {

// An RGBA8 picture in memory, rows from the top. What render targets read back into, what PNG
// files decode to, and the CPU side of textures.
class PixelImage {
public:
    PixelImage() = default;
    // A picture of the given size filled with one colour; sizes below 0 count as 0.
    PixelImage(int width, int height, Color fill = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Clear for a point outside the picture.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Four bytes per pixel, R G B A, row after row from the top.
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    int pitch() const { return width_ * 4; }

    // Decoding refuses, before any pixel is read, a PNG whose header is not a PNG's or claims
    // more than kMaxPngSide on a side or kMaxPngPixels in all.
    static constexpr int kMaxPngSide = 8192;
    static constexpr long long kMaxPngPixels = 4096LL * 4096LL;
    // Width and height from a PNG's header; nothing when the bytes do not start like a PNG.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> PngHeaderSize(std::span<const std::uint8_t> head);

    bool SavePNG(const std::filesystem::path& path) const;
    static std::optional<PixelImage> LoadPNG(const std::filesystem::path& path);
    std::vector<std::uint8_t> EncodePNG() const;
    static std::optional<PixelImage> DecodePNG(std::span<const std::uint8_t> png);

    // Copies any SDL surface (converted to RGBA8). Nothing for a null surface.
    static std::optional<PixelImage> FromSurface(SDL_Surface* surface);
    // A new surface sharing nothing with the picture; the caller frees it.
    SDL_Surface* ToSurface() const;

    bool operator==(const PixelImage&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace eng
