/*
 * Keeps pictures as tightly packed RGBA bytes and moves them to and from SDL surfaces and PNG
 * data. Saving goes through ToSurface and then SDL_image, either to a file or, through VectorSink,
 * into a byte vector. Loading first checks the size claimed in the PNG header, then lets SDL_image
 * decode, and FromSurface copies the result out. Each function frees the SDL objects it makes,
 * except that ToSurface hands its surface to the caller. Failed conversions, saves and loads are
 * logged and reported by the return value.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace eng {

namespace {

// Clamping first keeps the product within 0..255, so the narrowing cast cannot wrap. Rounds to
// nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// An SDL stream that appends to a byte vector.
struct VectorSink {
    std::vector<std::uint8_t>* out;
    // May lie beyond the end of the vector after a seek; the next write fills the gap with zeros.
    Sint64 pos = 0;

    // The stream only borrows the vector, which must outlive it. The VectorSink itself belongs to
    // the stream and is freed by its close callback.
    static SDL_RWops* Open(std::vector<std::uint8_t>& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = new VectorSink{&out};
        rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(Of(c).out->size()); };
        rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            VectorSink& s = Of(c);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_END ? static_cast<Sint64>(s.out->size())
                                                        : s.pos;
            // A target before the start fails and leaves the position where it was.
            if (base + offset < 0) return -1;
            s.pos = base + offset;
            return s.pos;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
            VectorSink& s = Of(c);
            const std::size_t n = size * num;
            const auto at = static_cast<std::size_t>(s.pos);
            // Grows only when the write runs past the end, so writing after a seek back overwrites
            // in place. With 10 bytes held, 4 bytes written at 8 make the size 12, while 4 written
            // at 2 leave it at 10.
            if (s.out->size() < at + n) s.out->resize(at + n);
            if (n) std::memcpy(s.out->data() + at, p, n);
            s.pos = static_cast<Sint64>(at + n);
            return num;
        };
        rw->close = [](SDL_RWops* c) -> int {
            // The sink goes first, since it is reached through the stream that the next call
            // frees. The bytes stay with the vector's owner.
            delete &Of(c);
            SDL_FreeRW(c);
            return 0;
        };
        return rw;
    }
    static VectorSink& Of(SDL_RWops* c) { return *static_cast<VectorSink*>(c->hidden.unknown.data1); }
};

}  // namespace

PixelImage::PixelImage(int width, int height, Color fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // One zero side makes both zero, so 5 x 0 and 0 x 7 are the same empty picture and compare
    // equal.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < bytes_.size(); i += 4) std::memcpy(&bytes_[i], px, 4);
}

Color PixelImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Widened to size_t before multiplying, so large pictures do not overflow int. In a picture 10
    // wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void PixelImage::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// The caller keeps its surface; the conversion makes a separate one that is freed here. RGBA32
// names the byte order R, G, B, A on any endianness, which matches the layout of bytes_.
std::optional<PixelImage> PixelImage::FromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error("Could not convert a picture to RGBA: {}", SDL_GetError());
        return std::nullopt;
    }
    PixelImage img(rgba->w, rgba->h);
    if (!img.empty()) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // Copied row by row because a surface's pitch may include padding, while the picture's
            // is exactly width * 4.
            std::memcpy(img.data() + static_cast<std::size_t>(y) * img.pitch(),
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                        static_cast<std::size_t>(img.pitch()));
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return img;
}

// An empty picture becomes a single transparent pixel, so callers still get a real surface.
// Returns null only when SDL cannot create one.
SDL_Surface* PixelImage::ToSurface() const {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width_, 1), std::max(height_, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (empty()) {
        SDL_FillRect(s, nullptr, 0);
        return s;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                    data() + static_cast<std::size_t>(y) * pitch(), static_cast<std::size_t>(pitch()));
    }
    SDL_UnlockSurface(s);
    return s;
}

bool PixelImage::SavePNG(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Not saving an empty picture to {}", path.string());
        return false;
    }
    SDL_Surface* s = ToSurface();
    if (!s) {
        Log::Error("Could not save {}: {}", path.string(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) Log::Error("Could not save {}: {}", path.string(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// Returns an empty vector for an empty picture, without logging, and also on failure, with an
// error logged.
std::vector<std::uint8_t> PixelImage::EncodePNG() const {
    std::vector<std::uint8_t> out;
    if (empty()) return out;
    SDL_Surface* s = ToSurface();
    SDL_RWops* rw = s ? VectorSink::Open(out) : nullptr;
    // The final 1 makes SDL_image close the stream, which runs VectorSink's close callback; only
    // the surface is left to free here.
    if (!rw || IMG_SavePNG_RW(s, rw, 1) != 0) {
        Log::Error("Could not encode a PNG: {}", IMG_GetError());
        // A save that fails midway may have written some bytes already, and callers must not take
        // them for a PNG.
        out.clear();
    }
    if (s) SDL_FreeSurface(s);
    return out;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> PixelImage::PngHeaderSize(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, IHDR length and type, then width and height, big-endian
    if (head.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()))
        return std::nullopt;
    // The type sits after the 8-byte signature and the 4-byte length. Width follows at 16 and
    // height at 20, which is why 24 bytes are enough.
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    // Each byte is widened to 32 bits before shifting. Bytes 00 00 01 00 read as 256.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    return std::pair{be32(16), be32(20)};
}

namespace {

// Why a PNG must not be decoded, or empty when it may.
std::string RefusedPng(std::span<const std::uint8_t> head) {
    // Both the side and the total are limited: 8192 x 2048 is exactly 4096 * 4096 pixels and
    // passes, while 8192 x 8192 fits each side but is refused on the total. The product is taken
    // in long long so it cannot wrap.
    const auto size = PixelImage::PngHeaderSize(head);
    if (!size) return "not a PNG";
    const auto [w, h] = *size;
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(PixelImage::kMaxPngSide) ||
        h > static_cast<std::uint32_t>(PixelImage::kMaxPngSide) ||
        static_cast<long long>(w) * h > PixelImage::kMaxPngPixels)
        return fmt::format("its header claims {} x {} pixels, past the limit", w, h);
    return {};
}

}  // namespace

std::optional<PixelImage> PixelImage::DecodePNG(std::span<const std::uint8_t> png) {
    if (png.empty()) {
        Log::Error("Could not decode a PNG: no data");
        return std::nullopt;
    }
    if (const std::string why = RefusedPng(png); !why.empty()) {
        Log::Error("Could not decode a PNG: {}", why);
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place, without a copy, and is closed by the load call
    // through its 1 argument.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!s) {
        Log::Error("Could not decode a PNG: {}", IMG_GetError());
        return std::nullopt;
    }
    auto img = FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

// Reads just the first 24 bytes for the header check, so an oversized picture is refused before
// SDL_image opens the file.
std::optional<PixelImage> PixelImage::LoadPNG(const std::filesystem::path& path) {
    std::uint8_t head[24] = {};
    std::size_t got = 0;
    if (std::FILE* f = std::fopen(path.string().c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    // An existing file that gave no bytes is refused as not a PNG. A missing one skips the check,
    // and IMG_Load below fails and supplies the error text.
    if (got > 0 || std::filesystem::exists(path)) {
        if (const std::string why = RefusedPng(std::span(head, got)); !why.empty()) {
            Log::Error("Could not load {}: {}", path.string(), why);
            return std::nullopt;
        }
    }
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) {
        Log::Error("Could not load {}: {}", path.string(), IMG_GetError());
        return std::nullopt;
    }
    auto img = FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace eng
