/*
 * Checks an SVG's text once, then draws it at whatever pixel size is asked. Parse looks only at
 * the text of the root tag, through small helpers that find attributes and read numbers, and
 * settles the size and the optional pivot; the shapes themselves are not examined until Rasterize
 * hands the whole text to SDL_image. A parsed drawing can therefore still fail to rasterize, and
 * callers must handle an empty result from both steps.
 */
#include "engine/render/SvgImage.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace eng {

namespace {

// The value of attribute `name` inside the tag text, without quotes.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The name must follow white space, so looking for "width" does not stop at
        // "stroke-width". A match that fails here or lacks a quoted value is skipped and the
        // search goes on.
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char q = tag[p];
                const std::size_t end = tag.find(q, p + 1);
                // An opening quote with no partner ends the search: everything after it belongs to
                // the unfinished value.
                if (end == std::string_view::npos) return std::nullopt;
                return tag.substr(p + 1, end - p - 1);
            }
        }
        at += name.size();
    }
    return std::nullopt;
}

// Reads numbers separated by spaces or commas, up to the first thing that is not one: "0 0
// 200,100" gives four, "200px" gives 200 and "auto" gives none. from_chars also accepts "inf" and
// "nan", so callers have to test for finite values.
std::vector<float> Numbers(std::string_view s) {
    std::vector<float> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        float v = 0;
        auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (ec != std::errc()) break;
        out.push_back(v);
        i = static_cast<std::size_t>(ptr - s.data());
    }
    return out;
}

// A plain length ("200" or "200px"); nothing for other units.
std::optional<float> Length(std::string_view s) {
    auto n = Numbers(s);
    if (n.size() != 1) return std::nullopt;
    // Finds where the unit starts. "200" has none and "200px" passes, while "50%" stops at "%" and
    // "2em" at "m", so both are refused. "e" is in the set for exponents such as "1e3".
    const std::size_t unit = s.find_first_not_of("0123456789.+-eE \t");
    if (unit != std::string_view::npos && s.substr(unit, 2) != "px") return std::nullopt;
    return n[0];
}

}  // namespace

std::optional<SvgImage> SvgImage::Parse(std::string text, std::string_view label) {
    // The rasterizer reads the text only up to a NUL, so it would see another drawing than this.
    if (text.find('\0') != std::string::npos) {
        Log::Error("SVG '{}' is broken: it holds a NUL byte", label);
        return std::nullopt;
    }
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find('>', open);
    if (close == std::string::npos) {
        Log::Error("SVG '{}' is broken: no <svg> element", label);
        return std::nullopt;
    }
    const std::string_view tag(text.data() + open, close - open);
    // A negative width or height is an error even beside a viewBox (and the rasterizer leaks on
    // one), so it is refused here.
    for (const char* side : {"width", "height"}) {
        const auto value = Attribute(tag, side);
        const auto n = value ? Numbers(*value) : std::vector<float>{};
        // Only the leading number is judged, whatever its unit: "-5" is refused, while "100%" and
        // "auto" pass here and are left to the size rules below.
        if (!n.empty() && !(std::isfinite(n[0]) && n[0] >= 0)) {
            Log::Error("SVG '{}' is broken: {} \"{}\" is not a size", label, side, *value);
            return std::nullopt;
        }
    }
    Vector2 size{0, 0};
    if (auto vb = Attribute(tag, "viewBox")) {
        auto n = Numbers(*vb);
        if (n.size() == 4) size = {n[2], n[3]};
    }
    // Reached with a zero size when the viewBox is absent or does not hold four numbers, or with
    // its own size when that is not positive. Width and height replace it only if both are plain
    // lengths.
    if (!(size.x > 0 && size.y > 0)) {
        auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
        auto lw = w ? Length(*w) : std::nullopt, lh = h ? Length(*h) : std::nullopt;
        if (lw && lh) size = {*lw, *lh};
    }
    // Written as a negated "greater than" so that NaN is refused too. The upper bound of 1e6
    // applies to each side.
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) || size.x > 1e6f ||
        size.y > 1e6f) {
        Log::Error("SVG '{}' is broken: no usable viewBox or width and height", label);
        return std::nullopt;
    }
    SvgImage img;
    if (auto p = Attribute(tag, "data-pivot")) {
        auto n = Numbers(*p);
        if (n.size() == 2 && std::isfinite(n[0]) && std::isfinite(n[1])) {
            img.pivot_ = Vector2(n[0], n[1]);
        } else {
            // A bad pivot costs a warning, not the drawing: pivot_ stays empty.
            Log::Warning("SVG '{}': data-pivot \"{}\" is not two numbers; using the centre", label, *p);
        }
    }
    // The tag and the attribute views point into this text, so it may be moved only after their
    // last use.
    img.text_ = std::move(text);
    img.label_ = std::string(label);
    img.size_ = size;
    return img;
}

std::optional<PixelImage> SvgImage::Rasterize(int width, int height) const {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Error("SVG '{}': cannot rasterize at {} x {}", label_, width, height);
        return std::nullopt;
    }
    // The stream reads text_ in place without copying it, so it must be closed before the text can
    // go away. The SVG loader does not close it, hence the close on success and failure alike.
    SDL_RWops* rw = SDL_RWFromConstMem(text_.data(), static_cast<int>(text_.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        Log::Error("SVG '{}' is broken: {}", label_, IMG_GetError());
        return std::nullopt;
    }
    // The rasterizer keeps the drawing's shape inside width x height, so a size of another shape
    // (or a rounding of the same one) comes back a little smaller: stretch it to the size asked.
    if (s->w != width || s->h != height) {
        // The stretch needs both surfaces in the same 32-bit format, so the drawing is converted
        // first. A 200 x 100 drawing asked for at 100 x 100 arrives as 100 x 50 and is stretched
        // to twice its height.
        SDL_Surface* drawn = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FreeSurface(s);
        s = nullptr;
        // On success the swap moves the result into s and leaves sized null, so the frees below
        // release only what is left over; freeing null does nothing. On failure s stays null and
        // both surfaces are freed.
        if (drawn && sized && SDL_SoftStretchLinear(drawn, nullptr, sized, nullptr) == 0) std::swap(s, sized);
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(sized);
        if (!s) {
            Log::Error("SVG '{}': cannot stretch it to {} x {}: {}", label_, width, height, SDL_GetError());
            return std::nullopt;
        }
    }
    auto img = PixelImage::FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace eng
