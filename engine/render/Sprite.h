#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RectInt.h"
#include "engine/render/SvgImage.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A region of a texture shown in the world: its rectangle in the texture (pixels, top-left
// origin), its pivot (0..1 from the lower-left corner) and its world size. Sprites drawn from
// SVG keep the drawing and rasterize it at the size they are drawn at: larger at once when a
// draw needs more pixels, smaller again once no draw has needed the larger size for
// kShrinkAfterFrames frames (see TrimRasterizations).
class Sprite : public Asset {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;  // SVG content: world units x 100
    static constexpr int kMaxRasterSide = 4096;
    static constexpr int kShrinkAfterFrames = 180;
    static constexpr int kRecentDrawnFrames = 24;

    // A bitmap sprite. The rectangle is clamped to the texture; world size = rect / pixelsPerUnit.
    Sprite(std::shared_ptr<Texture> texture, RectInt rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = kDefaultPixelsPerUnit);
    // A vector sprite; world size = the drawing's size / pixelsPerUnit. Rasterized on first use.
    Sprite(SvgImage svg, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit);
    Sprite(std::shared_ptr<const SvgImage> svg, Vector2 pivot, float pixelsPerUnit = kDefaultPixelsPerUnit);
    ~Sprite() override;

    // The whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);
    // Broken text gives the placeholder (and a log line naming `label`).
    static std::shared_ptr<Sprite> FromSvgText(std::string text, std::string_view label);
    // .svg or .png by the file's extension; a missing or broken file gives the placeholder and a
    // log line. The same as FromFileData(ReadFile(file)).
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file);

    // A picture file read and checked, ready to become a sprite: the drawing of an .svg (parsed
    // and tried at a small size, which catches drawings the rasterizer refuses) or the pixels of
    // a .png; neither when the file is missing or broken.
    struct FileData {
        std::filesystem::path file;
        std::shared_ptr<const SvgImage> svg;
        std::optional<PixelImage> pixels;
    };
    // Any thread (a loading thread reads files ahead); a broken file is logged here.
    static FileData ReadFile(const std::filesystem::path& file);
    // Main thread: the sprite of what ReadFile gave, the placeholder for a broken file.
    static std::shared_ptr<Sprite> FromFileData(const FileData& data);
    // A magenta and black checker, 2 x 2 units, a new one each call.
    static std::shared_ptr<Sprite> Placeholder();

    // For vector sprites, rasterizes at the authored density when nothing has been drawn yet.
    const std::shared_ptr<Texture>& texture() const;
    // texture(), but a vector sprite's pixels are rasterized only when the texture is first
    // uploaded or read: what a texture asset loads as, so loading one costs no rasterizing.
    const std::shared_ptr<Texture>& textureWhenUsed() const;
    // Region of texture(); changes when a vector sprite is re-rasterized.
    RectInt rect() const;
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // The authored density: world size = authored pixels / pixelsPerUnit.
    float pixelsPerUnit() const { return ppu_; }
    // World units.
    Vector2 size() const { return size_; }
    // Texture coordinates of rect(): lower-left and upper-right corners (v grows downwards).
    Vector2 uvMin() const;
    Vector2 uvMax() const;

    bool isVector() const { return svg_ != nullptr; }
    bool isPlaceholder() const { return placeholder_; }
    // What texture() holds now, without rasterizing: null before a vector sprite is first drawn.
    const Texture* currentTexture() const { return texture_.get(); }
    // Texture pixels per world unit right now.
    float rasterPixelsPerUnit() const { return rasterPpu_; }
    // A draw's request: makes sure a vector sprite holds at least this many texture pixels per
    // world unit (in half-octave steps, capped at kMaxRasterSide pixels a side) and remembers the
    // size for TrimRasterizations. Bitmap sprites ignore it.
    void EnsureResolution(float pixelsPerWorldUnit);
    // Once a frame (the render pipeline calls it): a vector sprite whose draws have not needed
    // its rasterization's size for kShrinkAfterFrames frames is rasterized again at the largest
    // size they asked in that time and in its last kRecentDrawnFrames drawn frames (so a popup
    // that shrank away as it closed keeps the size it was open at), and holds the pixels a
    // fresh sprite drawn at that size would. The smaller picture is made when it is next
    // uploaded (on a worker meanwhile when it is being drawn); at most one sprite shrinks per
    // call, so no frame pays for many.
    static void TrimRasterizations();
    // Starts rasterizing, on a worker, what EnsureResolution(pixelsPerWorldUnit) would make now,
    // and keeps it aside until a draw asks for that very size; it is then used in place of
    // rasterizing there (the same pixels). Nothing when EnsureResolution would keep what it has,
    // when that size is started already, or when the budget for pictures made ahead is spent.
    // Unclaimed, it is dropped after `holdFrames` frames.
    void PrepareResolution(float pixelsPerWorldUnit, std::uint64_t holdFrames = RasterAhead::kHoldFrames);
    // Rasterizations started ahead and waiting for their draw.
    int preparedCount() const;
    // Rasterizations that took a picture made ahead.
    int preparedUsed() const { return preparedUsed_; }

    std::string_view TypeName() const override { return "Sprite"; }

private:
    struct RasterSize {
        int width;
        int height;
    };
    // The density EnsureResolution steps to for this request; nothing when it keeps what it has.
    std::optional<float> StepFor(float pixelsPerWorldUnit) const;
    RasterSize SizeAt(float pixelsPerUnit) const;
    // The half-octave step a draw asking this density rasterizes at.
    float StepTarget(float pixelsPerWorldUnit) const;
    // With whenUploaded the pixels are made only when the device or a reader needs them (and
    // with startAhead, on a worker meanwhile).
    void Rasterize(float pixelsPerUnit, bool whenUploaded = false, bool startAhead = false) const;

    mutable std::shared_ptr<Texture> texture_;
    mutable RectInt rect_{};
    Vector2 pivot_{0.5f, 0.5f};
    float ppu_ = kDefaultPixelsPerUnit;
    Vector2 size_{0, 0};
    std::shared_ptr<const SvgImage> svg_;  // shared with the rasterization's pixel source
    mutable float rasterPpu_ = 0;
    // The size (pixels per unit) the current rasterization was made for.
    mutable float rasterStep_ = 0;
    // The largest size the draws asked since windowStart_, and in the last kRecentDrawnFrames
    // to twice that many frames that drew the sprite (the tail of its drawing).
    float windowMax_ = 0;
    std::uint64_t windowStart_ = 0;
    float tailMax_ = 0;
    float lastTailMax_ = 0;
    std::uint64_t drawnFrames_ = 0;
    std::uint64_t frame_ = 0;
    mutable bool placeholder_ = false;
    mutable std::vector<std::shared_ptr<RasterAhead>> prepared_;
    mutable int preparedUsed_ = 0;
};

}  // namespace eng
