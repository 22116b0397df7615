/*
 * Opens a font file through SDL_ttf and serves glyph metrics and bitmaps on demand. GetGlyph
 * measures a code point the first time it is asked for and rasterizes it only when a bitmap is
 * wanted, so layout can run on metrics alone. Bitmaps from every Font land in one shared atlas,
 * and the Glyph records where.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <set>
#include <vector>

namespace eng {

namespace {

bool EnsureTtf() {
    // The static runs this once, so a failed start is logged once and every later Open returns
    // null at once.
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error("Text: could not start the font renderer: {}", TTF_GetError());
        return false;
    }();
    return ok;
}

void ReportMissing(const std::string& path, char32_t cp) {
    // Keyed by path rather than by Font, so the same file opened at several sizes reports a
    // missing code point once.
    static std::set<std::pair<std::string, char32_t>> reported;
    if (reported.emplace(path, cp).second) {
        Log::Warning("Text: font '{}' has no glyph for U+{:04X}", path, static_cast<std::uint32_t>(cp));
    }
}

}  // namespace

GlyphAtlas& Font::SharedAtlas() {
    // Never destroyed: glyph textures and layouts may refer to it until the very end.
    static auto* atlas = new GlyphAtlas();
    return *atlas;
}

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize, bool syntheticBold) {
    if (!EnsureTtf()) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::Error("Text: could not open font '{}' at {} px: {}", path, pixelSize, TTF_GetError());
        return nullptr;
    }
    // Set before any glyph is measured or rendered, so metrics and bitmaps both come from the
    // emboldened face.
    if (syntheticBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontKerning(f, 1);
    std::unique_ptr<Font> font(new Font());
    font->font_ = f;
    font->path_ = path;
    font->pixelSize_ = pixelSize;
    font->ascent_ = TTF_FontAscent(f);
    font->descent_ = TTF_FontDescent(f);
    font->lineSkip_ = TTF_FontLineSkip(f);
    font->height_ = TTF_FontHeight(f);
    font->hasKerning_ = TTF_GetFontKerning(f) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // The top of 'x' above the baseline; without metrics, half the pixel size stands in (20 px
    // gives 10).
    font->xHeight_ = TTF_GlyphMetrics32(f, 'x', &minx, &maxx, &miny, &maxy, &adv) == 0 ? maxy : pixelSize / 2;
    return font;
}

Font::~Font() {
    // After TTF_Quit the library that owns the font's internals is gone, so closing it then would
    // be invalid.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

bool Font::HasGlyph(char32_t cp) const { return font_ && TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp)) != 0; }

int Font::Kerning(char32_t left, char32_t right) const {
    if (!hasKerning_) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

const Font::Glyph& Font::GetGlyph(char32_t cp, bool withBitmap) {
    Glyph* g = nullptr;
    if (cp < 128) {
        auto& slot = ascii_[cp];
        if (!slot) slot = std::make_unique<Glyph>(Measure(cp));
        g = slot.get();
    } else {
        auto it = glyphs_.find(cp);
        if (it == glyphs_.end()) it = glyphs_.emplace(cp, Measure(cp)).first;
        g = &it->second;
    }
    if (withBitmap && !g->rasterized) Rasterize(*g);
    return *g;
}

Font::Glyph Font::Measure(char32_t requested) {
    Glyph g;
    g.codepoint = requested;
    g.provided = HasGlyph(requested);
    if (!g.provided) {
        ReportMissing(path_, requested);
        // U+FFFD is Unicode's replacement character; '?' is used when the font lacks that too.
        // g.provided stays false either way.
        g.codepoint = HasGlyph(0xFFFD) ? char32_t(0xFFFD) : char32_t('?');
    }
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(g.codepoint), &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) !=
        0) {
        g.minX = g.maxX = g.minY = g.maxY = g.advance = 0;
    }
    return g;
}

void Font::Rasterize(Glyph& g) {
    // Set before any early return, so a blank or failed glyph keeps page -1 and is not tried again
    // on each request.
    g.rasterized = true;
    if (g.maxX <= g.minX || g.maxY <= g.minY) return;  // blank
    const auto cp = static_cast<Uint32>(g.codepoint);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Error("Text: could not render U+{:04X} from '{}': {}", cp, path_, TTF_GetError());
        return;
    }
    // The alpha read below takes the top byte of a 32-bit pixel, which holds only for ARGB8888.
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(s);
        return;
    }
    SDL_LockSurface(argb);
    // Crop to the inked pixels.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const Uint32*>(
            static_cast<const void*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch));
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= left && bottom >= top) {
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) coverage[static_cast<std::size_t>(y * w + x)] = alphaAt(left + x, top + y);
        }
        const GlyphAtlas::Location loc = SharedAtlas().Insert(w, h, coverage.data());
        g.page = loc.page;
        g.atlasX = loc.x;
        g.atlasY = loc.y;
        g.width = w;
        g.height = h;
        // The glyph surface starts at the pen (or at the outline's left edge when that is further
        // left), and its top row is the font's ascent line.
        g.offsetX = std::min(0, g.minX) + left;
        // For an ascent of 15 and first inked row 4 this gives -11: the bitmap starts 11 px above
        // the baseline.
        g.offsetY = top - ascent_;
    }
    SDL_UnlockSurface(argb);
    // Without conversion argb is s itself, and freeing both would free it twice.
    if (argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
}

}  // namespace eng
