#pragma once

#include "engine/core/Color.h"
#include "engine/text/Font.h"
#include "engine/text/TextSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A laid-out text: lines and one quad per character, in layout units from the box's top-left
// corner (y grows down). Colour tags only colour glyphs; they never move them, so a tail in
// <color=#00000000> keeps the line breaks and positions of the whole text.
class TextLayout {
public:
    struct Glyph {
        char32_t codepoint = 0;
        int index = 0;  // in plainText()
        int line = 0;
        int font = 0;   // in fonts()
        int page = -1;  // atlas page; -1 for blank glyphs (spaces)
        float x = 0, y = 0, w = 0, h = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float penX = 0;              // where the glyph's advance starts, from the box's left
        std::optional<Color> color;  // from a colour tag; none means the text's own colour
    };
    struct Line {
        int firstGlyph = 0;
        int glyphCount = 0;
        float x = 0;      // left edge after alignment
        float width = 0;  // advance width, trailing spaces excluded
        float top = 0;
        float baseline = 0;
        float height = 0;
    };

    static TextLayout Build(std::string_view text, const TextSettings& settings);

    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Fonts the glyphs draw from (regular, then bold when used); kept alive by the layout.
    const std::vector<std::shared_ptr<Font>>& fonts() const { return fonts_; }
    const std::u32string& plainText() const { return plain_; }
    // The pixel size used (after best fit), and the units-to-pixels factor it was built with.
    int fontPixelSize() const { return pixelSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    float fontSizeUsed() const { return static_cast<float>(pixelSize_) / pixelsPerUnit_; }
    // At the text's own font size, before any shrinking: the width of the widest line with no
    // wrapping, and the height of every line at the box's width.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    // Some lines did not fit the box's height and were dropped.
    bool truncated() const { return truncated_; }
    // Every line is inside the box and no word was split between letters; false when even the
    // smallest size allowed could not make the text fit.
    bool fitsBox() const { return fits_; }

private:
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<std::shared_ptr<Font>> fonts_;
    std::u32string plain_;
    int pixelSize_ = 0;
    float pixelsPerUnit_ = 1;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
    bool truncated_ = false;
    bool fits_ = true;
};

}  // namespace eng
