/*
 * Makes sprites from textures, PNG files and SVG drawings, and keeps the textures of SVG sprites
 * at a resolution that suits how large they are drawn. An SVG sprite has no texture until one is
 * asked for. PrepareResolution can start the picture on a worker, EnsureResolution rasterizes when
 * a draw needs more detail and records what was needed, and TrimRasterizations, which also
 * advances the shared frame counter, later shrinks textures that stayed larger than that record.
 * All three meet in Rasterize, which replaces the texture, its rectangle and its resolution
 * together.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RasterAhead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace eng {

namespace {

std::shared_ptr<Texture> CheckerTexture() {
    constexpr int kSide = 64, kCell = 8;
    PixelImage img(kSide, kSide);
    const Color magenta{1, 0, 1, 1}, black{0, 0, 0, 1};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) img.SetPixel(x, y, ((x / kCell + y / kCell) % 2) ? black : magenta);
    }
    auto t = Texture::FromPixels(img);
    t->SetName("placeholder");
    t->SetFilterMode(FilterMode::Point);
    return t;
}

float CheckedPpu(float ppu) {
    if (std::isfinite(ppu) && ppu > 0) return ppu;
    Log::Error("Sprite pixels per unit {} is not positive; using {}", ppu, Sprite::kDefaultPixelsPerUnit);
    return Sprite::kDefaultPixelsPerUnit;
}

// Vector sprites holding a rasterization, in the order they made their first, and the frames
// TrimRasterizations has counted.
std::vector<const Sprite*>& Rasterized() {
    // Allocated once and not destroyed, so a sprite that dies during static destruction can still
    // remove itself from the list.
    static auto* list = new std::vector<const Sprite*>();
    return *list;
}
std::uint64_t gFrame = 1;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, RectInt rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), pivot_(pivot), ppu_(CheckedPpu(pixelsPerUnit)) {
    if (!texture_) {
        Log::Error("Sprite made without a texture; showing the placeholder");
        texture_ = CheckerTexture();
        rect = {0, 0, texture_->width(), texture_->height()};
        // The 64 pixel checker at 32 pixels per unit makes the placeholder 2 by 2 units.
        ppu_ = 32;
        placeholder_ = true;
    }
    const int tw = texture_->width(), th = texture_->height();
    // The corner is clamped first, then the size to what is left beyond it: in a texture 64 wide,
    // x 50 with width 30 becomes x 50 with width 14.
    RectInt r{std::clamp(rect.x, 0, tw), std::clamp(rect.y, 0, th), 0, 0};
    r.w = std::clamp(rect.w, 0, tw - r.x);
    r.h = std::clamp(rect.h, 0, th - r.y);
    if (r != rect)
        Log::Warning("Sprite rectangle {},{} {}x{} is outside its {}x{} texture; clamped", rect.x, rect.y, rect.w,
                     rect.h, tw, th);
    rect_ = r;
    size_ = {static_cast<float>(r.w) / ppu_, static_cast<float>(r.h) / ppu_};
    rasterPpu_ = ppu_;
}

Sprite::Sprite(SvgImage svg, Vector2 pivot, float pixelsPerUnit)
    : Sprite(std::make_shared<const SvgImage>(std::move(svg)), pivot, pixelsPerUnit) {}

Sprite::Sprite(std::shared_ptr<const SvgImage> svg, Vector2 pivot, float pixelsPerUnit)
    : pivot_(pivot), ppu_(CheckedPpu(pixelsPerUnit)), svg_(std::move(svg)) {
    // The world size comes from the drawing, not from a texture, so it is known before anything is
    // rasterized and stays the same at every resolution.
    size_ = svg_->size() / ppu_;
}

Sprite::~Sprite() {
    // The same condition under which Rasterize listed the sprite. TrimRasterizations walks raw
    // pointers, so a sprite must leave the list before it is gone.
    if (svg_ && texture_) std::erase(Rasterized(), this);
    // Work started ahead for this sprite is of no use to anyone now.
    for (const auto& p : prepared_) p->Cancel();
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    const RectInt r = texture ? RectInt{0, 0, texture->width(), texture->height()} : RectInt{};
    return std::make_shared<Sprite>(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Placeholder() {
    auto t = CheckerTexture();
    auto s = std::make_shared<Sprite>(t, RectInt{0, 0, t->width(), t->height()}, Vector2{0.5f, 0.5f}, 32.0f);
    s->placeholder_ = true;
    return s;
}

namespace {

// The drawing when it parses and the rasterizer draws it at a small size; else nothing, logged.
std::shared_ptr<const SvgImage> CheckedSvg(std::string text, std::string_view label) {
    auto svg = SvgImage::Parse(std::move(text), label);
    if (svg) {
        // Scales the longer side to 16 pixels for a cheap trial: a 200 by 50 drawing gives a
        // factor of 0.08 and is tried at 16 by 4. The shorter side is kept to at least 1.
        const float fit = 16.0f / std::max(svg->size().x, svg->size().y);
        const int w = std::max(1, static_cast<int>(std::lround(svg->size().x * fit)));
        const int h = std::max(1, static_cast<int>(std::lround(svg->size().y * fit)));
        if (!svg->Rasterize(w, h)) svg.reset();
    }
    if (!svg) {
        Log::Error("Sprite '{}' could not be drawn; showing the placeholder", label);
        return nullptr;
    }
    return std::make_shared<const SvgImage>(std::move(*svg));
}

std::shared_ptr<Sprite> FromCheckedSvg(std::shared_ptr<const SvgImage> svg) {
    if (!svg) return Sprite::Placeholder();
    const Vector2 pivot = svg->pivot().value_or(Vector2(0.5f, 0.5f));
    return std::make_shared<Sprite>(std::move(svg), pivot);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromSvgText(std::string text, std::string_view label) {
    return FromCheckedSvg(CheckedSvg(std::move(text), label));
}

// Reads and decodes without making a Texture or a Sprite; FromFileData does that. On failure both
// pixels and svg stay empty, which FromFileData turns into the placeholder.
Sprite::FileData Sprite::ReadFile(const std::filesystem::path& file) {
    FileData data{file, nullptr, std::nullopt};
    const std::string label = file.string();
    if (Lower(file.extension().string()) == ".svg") {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::Error("Sprite '{}' could not be read; showing the placeholder", label);
            return data;
        }
        std::ostringstream text;
        text << in.rdbuf();
        data.svg = CheckedSvg(text.str(), label);
        return data;
    }
    data.pixels = PixelImage::LoadPNG(file);
    if (!data.pixels || data.pixels->empty()) {
        Log::Error("Sprite '{}' could not be loaded; showing the placeholder", label);
        data.pixels.reset();
    }
    return data;
}

std::shared_ptr<Sprite> Sprite::FromFileData(const FileData& data) {
    if (!data.pixels) return FromCheckedSvg(data.svg);
    auto t = Texture::FromPixels(*data.pixels);
    t->SetName(data.file.stem().string());
    // Lets the texture get its pixels again by reading the file, which therefore has to stay in
    // place.
    t->SetPixelSource([file = data.file] { return PixelImage::LoadPNG(file); });
    return FromTexture(std::move(t));
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file) { return FromFileData(ReadFile(file)); }

const std::shared_ptr<Texture>& Sprite::texture() const {
    if (svg_ && !texture_) Rasterize(ppu_);
    return texture_;
}

// Like texture(), but the first picture is put off: the texture has its size at once and its
// pixels are made when its source is called.
const std::shared_ptr<Texture>& Sprite::textureWhenUsed() const {
    if (svg_ && !texture_) Rasterize(ppu_, true);
    return texture_;
}

RectInt Sprite::rect() const {
    // Called for its effect: an SVG sprite's rectangle is set by its first rasterization.
    texture();
    return rect_;
}

Vector2 Sprite::uvMin() const {
    const auto& t = texture();
    const float tw = static_cast<float>(std::max(t->width(), 1)), th = static_cast<float>(std::max(t->height(), 1));
    // Takes the left edge with the larger y, and uvMax the right edge with the smaller y, so v
    // runs downwards from min to max. A sprite covering its whole texture has uvMin (0, 1) and
    // uvMax (1, 0).
    return {rect_.x / tw, (rect_.y + rect_.h) / th};
}

Vector2 Sprite::uvMax() const {
    const auto& t = texture();
    const float tw = static_cast<float>(std::max(t->width(), 1)), th = static_cast<float>(std::max(t->height(), 1));
    return {(rect_.x + rect_.w) / tw, rect_.y / th};
}

Sprite::RasterSize Sprite::SizeAt(float pixelsPerUnit) const {
    const float longest = std::max(size_.x, size_.y);
    // Capping the scale instead of each side keeps the proportions. A sprite of 4 by 2 units at
    // 100 gives 400 by 200, provided kMaxRasterSide allows 400.
    const float capped = std::min(pixelsPerUnit, static_cast<float>(kMaxRasterSide) / longest);
    const int w = std::clamp(static_cast<int>(std::lround(size_.x * capped)), 1, kMaxRasterSide);
    const int h = std::clamp(static_cast<int>(std::lround(size_.y * capped)), 1, kMaxRasterSide);
    return {w, h};
}

namespace {

std::uint64_t FrameNow() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : 0;
}

}  // namespace

// Replaces the texture with one for the given scale. With whenUploaded the pixels are left to a
// source that runs later, and startAhead has a worker begin them now; otherwise they are made
// before returning, from a picture prepared at exactly this size if there is one.
void Sprite::Rasterize(float pixelsPerUnit, bool whenUploaded, bool startAhead) const {
    // Listed just the first time. Later calls find a texture and leave the list alone, which
    // TrimRasterizations relies on while iterating over it.
    if (!texture_) Rasterized().push_back(this);
    // Remembers the scale asked for, since later requests are compared with it; rasterPpu_ holds
    // the scale that whole pixels really gave.
    rasterStep_ = pixelsPerUnit;
    const RasterSize size = SizeAt(pixelsPerUnit);
    const int w = size.width, h = size.height;
    // A picture of this size made ahead, if one was started.
    std::shared_ptr<RasterAhead> made;
    if (auto it = std::find_if(prepared_.begin(), prepared_.end(),
                               [&](const auto& p) { return p->width() == w && p->height() == h; });
        it != prepared_.end()) {
        made = *it;
        prepared_.erase(it);
    }
    // What is no larger than this will not be asked for before it shrinks again.
    std::erase_if(prepared_, [&](const auto& p) {
        // Height alone is enough to compare, as the sizes share the sprite's proportions.
        if (p->height() > h) return false;
        p->Cancel();
        return true;
    });
    if (whenUploaded) {  // it rasterized before, so it will again
        // Drawn, it will be uploaded soon: made on a worker meanwhile. Not drawn, only if it is.
        if (!made && startAhead) made = RasterAhead::Start(svg_, w, h, FrameNow() + RasterAhead::kHoldFrames);
        // The source shares ownership of the drawing and the prepared picture, so it does not
        // depend on this sprite being alive.
        texture_ = Texture::FromSource(w, h, [svg = svg_, w, h, made]() mutable -> std::optional<PixelImage> {
            std::optional<PixelImage> img;
            if (made) img = made->Take();
            // A prepared picture can serve one call; if the source is called again, it rasterizes
            // anew.
            made.reset();
            if (img && !img->empty()) return img;
            return svg->Rasterize(w, h);
        });
        texture_->SetName(path().empty() ? name() : path());
        rect_ = {0, 0, w, h};
        // Worked out from the rounded height: 91 pixels for 1 unit is 91, though the step asked
        // for was about 90.5.
        rasterPpu_ = static_cast<float>(h) / size_.y;
        return;
    }
    std::optional<PixelImage> img;
    if (made) {
        img = made->Take();
        if (img && !img->empty()) ++preparedUsed_;
    }
    if (!img || img->empty()) img = svg_->Rasterize(w, h);
    if (!img || img->empty()) {
        Log::Error("Sprite '{}' could not be rasterized; showing the placeholder", path().empty() ? name() : path());
        texture_ = CheckerTexture();
        rect_ = {0, 0, texture_->width(), texture_->height()};
        rasterPpu_ = 1e9f;  // never try again
        // Stops StepFor, EnsureResolution and TrimRasterizations from trying this drawing again.
        placeholder_ = true;
        for (const auto& p : prepared_) p->Cancel();
        prepared_.clear();
        return;
    }
    auto t = Texture::FromPixels(*img);
    t->SetName(path().empty() ? name() : path());
    t->SetPixelSource([svg = svg_, w, h] { return svg->Rasterize(w, h); });
    texture_ = std::move(t);
    rect_ = {0, 0, texture_->width(), texture_->height()};
    rasterPpu_ = static_cast<float>(h) / size_.y;
}

// Rounds up to the next power of the square root of two: 100 has log2 of about 6.64, doubled
// 13.29, raised to 14, halved 7, so the target is 128. For 90 it is about 90.5. Rounding up means
// the texture is not coarser than the draw needs, unless the cap applies.
float Sprite::StepTarget(float pixelsPerWorldUnit) const {
    // Half-octave steps, so a zoom does not rasterize every frame.
    const float target = std::exp2(std::ceil(std::log2(pixelsPerWorldUnit) * 2.0f) / 2.0f);
    const float cap = static_cast<float>(kMaxRasterSide) / std::max(size_.x, size_.y);
    return std::min(target, cap);
}

std::optional<float> Sprite::StepFor(float pixelsPerWorldUnit) const {
    if (!svg_ || placeholder_ || !std::isfinite(pixelsPerWorldUnit) || pixelsPerWorldUnit <= 0) return std::nullopt;
    const float target = StepTarget(pixelsPerWorldUnit);
    // An existing texture that is fine enough is kept, even when much less is needed now. The
    // small margin absorbs rounding in the float comparison.
    if (texture_ && target <= rasterStep_ * 1.001f) return std::nullopt;
    return target;
}

void Sprite::EnsureResolution(float pixelsPerWorldUnit) {
    if (!svg_ || placeholder_ || !std::isfinite(pixelsPerWorldUnit) || pixelsPerWorldUnit <= 0) return;
    const float target = StepTarget(pixelsPerWorldUnit);
    // Several draws in one frame count as one drawn frame.
    if (frame_ != gFrame) {
        frame_ = gFrame;
        // The maximum of the current run of drawn frames moves to lastTailMax_ when the run is
        // full, so the two together still cover recent use just after a new run begins.
        if (++drawnFrames_ % kRecentDrawnFrames == 0) {
            lastTailMax_ = tailMax_;
            tailMax_ = 0;
        }
    }
    // Both maxima are updated before the early return, because TrimRasterizations must also learn
    // of draws that the present texture already satisfies.
    tailMax_ = std::max(tailMax_, target);
    windowMax_ = std::max(windowMax_, target);
    if (texture_ && target <= rasterStep_ * 1.001f) return;
    // The first texture starts its shrink window now, so it gets the full waiting time before it
    // can be trimmed.
    if (!texture_) windowStart_ = gFrame;
    Rasterize(target);
}

// Uses the same step and size calculation as the later draw, because Rasterize accepts a prepared
// picture only when width and height match exactly.
void Sprite::PrepareResolution(float pixelsPerWorldUnit, std::uint64_t holdFrames) {
    const auto step = StepFor(pixelsPerWorldUnit);
    if (!step) return;
    const RasterSize size = SizeAt(*step);
    const int w = size.width, h = size.height;
    // Closed tasks go first; otherwise one of this size would prevent a new start.
    std::erase_if(prepared_, [](const auto& p) { return p->closed(); });
    if (std::any_of(prepared_.begin(), prepared_.end(),
                    [&](const auto& p) { return p->width() == w && p->height() == h; }))
        return;
    if (auto task = RasterAhead::Start(svg_, w, h, FrameNow() + holdFrames)) prepared_.push_back(std::move(task));
}

int Sprite::preparedCount() const {
    return static_cast<int>(
        std::count_if(prepared_.begin(), prepared_.end(), [](const auto& p) { return !p->closed(); }));
}

void Sprite::TrimRasterizations() {
    // The frame that is ending keeps its number, and draws after this call belong to the next one.
    const std::uint64_t now = gFrame++;
    bool rasterized = false;
    for (const Sprite* s : Rasterized()) {
        if (now - s->windowStart_ < static_cast<std::uint64_t>(kShrinkAfterFrames) || s->placeholder_) continue;
        const bool drawn = s->windowMax_ > 0;
        // The window maximum is 0 for a sprite not drawn lately; the two tail maxima then still
        // tell how large it was when last in use.
        const float wanted = std::max({s->windowMax_, s->tailMax_, s->lastTailMax_});
        const bool shrink = wanted > 0 && wanted * 1.001f < s->rasterStep_;
        // At most one sprite is shrunk in a call, to spread the work. A skipped one keeps its
        // window and maximum, so it qualifies again next time.
        if (shrink && rasterized) continue;  // next frame
        auto* sprite = const_cast<Sprite*>(s);
        sprite->windowMax_ = 0;
        sprite->windowStart_ = now;
        if (!shrink) continue;
        // A sprite drawn within the window has its smaller picture started on a worker; for one
        // not drawn, the work waits until the texture is used. Either way rasterStep_ drops, so a
        // larger draw later rasterizes again.
        s->Rasterize(wanted, true, drawn);
        rasterized = true;
    }
}

}  // namespace eng
