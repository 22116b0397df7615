#pragma once

#include "engine/text/GlyphAtlas.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// One font file opened at one pixel size, with its glyphs rasterized on first use into the atlas
// every font shares (so a size used for a few labels takes a corner of a page, not a page of its
// own). Made through FontLibrary::Get, which caches them.
class Font {
public:
    struct Glyph {
        char32_t codepoint = 0;  // the code point drawn (a stand-in when the font lacks one)
        bool provided = false;   // the font has the requested code point
        int advance = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;  // outline box, y up from the baseline
        // The bitmap in the atlas; page -1 for blank glyphs (spaces).
        int page = -1;
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        int offsetX = 0;  // from the pen to the bitmap's left edge
        int offsetY = 0;  // from the baseline down to the bitmap's top edge (negative: above)
        bool rasterized = false;
    };

    // nullptr (and a log line) when the file cannot be opened.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize, bool syntheticBold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }    // above the baseline, positive
    int descent() const { return descent_; }  // below the baseline, negative
    int lineSkip() const { return lineSkip_; }
    int height() const { return height_; }
    int xHeight() const { return xHeight_; }

    bool HasGlyph(char32_t cp) const;
    // Metrics, and with withBitmap the glyph's place in the atlas (rasterized on first use).
    const Glyph& GetGlyph(char32_t cp, bool withBitmap = true);
    int Kerning(char32_t left, char32_t right) const;

    const GlyphAtlas& atlas() const { return SharedAtlas(); }

private:
    Font() = default;
    Glyph Measure(char32_t cp);
    void Rasterize(Glyph& g);
    static GlyphAtlas& SharedAtlas();

    TTF_Font* font_ = nullptr;
    std::string path_;
    int pixelSize_ = 0;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0, height_ = 0, xHeight_ = 0;
    bool hasKerning_ = false;
    std::array<std::unique_ptr<Glyph>, 128> ascii_{};
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace eng
