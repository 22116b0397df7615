/*
 * Turns a string and its settings into positioned glyph quads. Build parses the text into one Item
 * per character, settles on a pixel size, breaks the items into line ranges with a Shaper, then
 * places each kept line and its glyphs. All measuring and placing is done in pixels, and results
 * are divided by pixelsPerUnit as they are stored. The best-fit search repeats the same line
 * breaking at other sizes, so a size is judged by the very rules that later place the text.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One character of the text with its style resolved. The font member is a slot in the font list
// handed to Shaper: 0 is the regular face and 1 the bold one. The index counts characters in
// plain_, not bytes of the source string.
struct Item {
    char32_t cp = 0;
    int index = 0;
    int font = 0;
    std::optional<Color> color;
    bool newline = false;
    bool space = false;
    bool mark = false;
    bool breakAfter = false;  // a line may end after this item
};

// A line as a half-open range of items. Trailing spaces stay inside the range and get glyphs,
// although width leaves them out.
struct LineRange {
    std::size_t begin = 0, end = 0;  // items, newline excluded
    int width = 0;                   // trailing spaces excluded
    bool splitsWord = false;         // ends inside a word that is wider than the box
};

// The breaking character stays at the end of its line. U+00A0 is not whitespace here, so words
// joined by it are kept together.
bool IsBreakAfter(char32_t c) {
    return Unicode::IsWhitespace(c) || c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014 || c == U'/';
}

// The glyphs and fonts of one pixel size, with each character's advance and its kerning
// against the previous base character worked out once.
class Shaper {
public:
    // Keeps a reference to the items and raw font pointers, so both the item list and the owning
    // shared_ptrs must outlive the Shaper. Each item's font slot must have a non-null entry in the
    // list.
    Shaper(const std::vector<Item>& items, std::vector<Font*> fonts) : items_(items), fonts_(std::move(fonts)) {
        advance_.resize(items.size());
        kern_.resize(items.size());
        previousBase_.resize(items.size());
        std::size_t base = SIZE_MAX;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            advance_[i] = it.mark || it.newline ? 0 : GlyphOf(i, false).advance;  // a line break has no glyph
            previousBase_[i] = base;
            // Kerning pairs a base character with the previous base and skips marks between them,
            // so an accent does not change the spacing of its letters. Pairs from different fonts
            // or across a newline keep 0.
            if (!it.mark && base != SIZE_MAX) {
                const Item& prev = items[base];
                if (prev.font == it.font && !prev.newline && !it.newline) {
                    kern_[i] = fonts_[static_cast<std::size_t>(it.font)]->Kerning(GlyphOf(base, false).codepoint,
                                                                                  GlyphOf(i, false).codepoint);
                }
            }
            if (!it.mark) base = i;
        }
    }

    // Measuring passes false for the bitmap; Build passes true only for glyphs it is about to
    // place, so trying out sizes requests no bitmaps.
    const Font::Glyph& GlyphOf(std::size_t i, bool bitmap) const {
        return fonts_[static_cast<std::size_t>(items_[i].font)]->GetGlyph(items_[i].cp, bitmap);
    }

    // Kerning between item i and the nearest earlier base character on the same line.
    int KernBefore(std::size_t lineBegin, std::size_t i) const {
        // Kerning belongs to a pair on one line. The first item has no partner there, and if a
        // line starts with a mark, the next base's partner lies on the line before, hence the
        // check against lineBegin.
        if (i == lineBegin || items_[i].mark) return 0;
        const std::size_t p = previousBase_[i];
        return p == SIZE_MAX || p < lineBegin ? 0 : kern_[i];
    }

    int Advance(std::size_t i) const { return advance_[i]; }

    // The pen moves over every item, but visible only catches up at a non-space. Inner spaces
    // therefore count, trailing ones do not, and a line of spaces measures 0.
    int Measure(std::size_t begin, std::size_t end) const {
        int pen = 0;
        int visible = 0;
        for (std::size_t i = begin; i < end; ++i) {
            pen += KernBefore(begin, i) + Advance(i);
            if (!items_[i].space) visible = pen;
        }
        return visible;
    }

    // Greedy line breaking; maxWidth <= 0 wraps only at newlines.
    std::vector<LineRange> Break(float maxWidth) const {
        // With advances of 10, no kerning and maxWidth 35, "ab cd" reaches 40 at "c". The last
        // break is the space, so the first line is "ab " with width 20 and the second starts at
        // "c". At maxWidth 25, "abcd" has no break before "c", so it is cut there and splitsWord
        // is set.
        std::vector<LineRange> lines;
        std::size_t begin = 0;
        std::size_t lastBreak = SIZE_MAX;
        int pen = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (it.newline) {
                lines.push_back({begin, i, Measure(begin, i)});
                begin = i + 1;
                lastBreak = SIZE_MAX;
                pen = 0;
                continue;
            }
            const int next = pen + KernBefore(begin, i) + Advance(i);
            // Spaces may hang past the edge and marks stay with their base, so neither starts a
            // new line. Requiring i > begin leaves at least one item on each wrapped line, even in
            // a box narrower than a character. The small tolerance absorbs rounding in the scaled
            // box width.
            if (maxWidth > 0 && !it.space && !it.mark && i > begin && static_cast<float>(next) > maxWidth + 0.01f) {
                const bool atBreak = lastBreak != SIZE_MAX && lastBreak >= begin;
                const std::size_t cut = atBreak ? lastBreak + 1 : i;
                if (cut > begin) {
                    lines.push_back({begin, cut, Measure(begin, cut), !atBreak});
                    begin = cut;
                    lastBreak = SIZE_MAX;
                    pen = 0;
                    // Items between the cut and i have moved to the new line, so the pen is
                    // rebuilt from its start. Subtracting the old line's width would keep kerning
                    // that no longer applies at the line start.
                    for (std::size_t k = begin; k < i; ++k) {
                        pen += KernBefore(begin, k) + Advance(k);
                        if (items_[k].breakAfter) lastBreak = k;
                    }
                }
            }
            pen += KernBefore(begin, i) + Advance(i);
            if (it.breakAfter) lastBreak = i;
        }
        // Runs even when nothing is left over: empty text gives one empty line, and text ending in
        // a newline gets an empty last line.
        lines.push_back({begin, items_.size(), Measure(begin, items_.size())});
        return lines;
    }

private:
    const std::vector<Item>& items_;
    std::vector<Font*> fonts_;
    std::vector<int> advance_;
    std::vector<int> kern_;
    std::vector<std::size_t> previousBase_;
};

struct SizeFonts {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
};

// When the settings are already bold, the regular slot itself holds the bold face and is shared
// rather than fetched again.
SizeFonts FontsAt(const TextSettings& s, int px, bool needBold) {
    SizeFonts f;
    f.regular = FontLibrary::Get(s.fontFamily, s.bold, px);
    if (needBold) f.bold = s.bold ? f.regular : FontLibrary::Get(s.fontFamily, true, px);
    return f;
}

// Rejects NaN, infinity, zero and negatives. Build divides by pixelsPerUnit, so a zero must not
// get through.
float SafePositive(float v, float fallback, const char* what) {
    if (std::isfinite(v) && v > 0) return v;
    Log::Warning("Text: {} {} is not usable; using {}", what, v, fallback);
    return fallback;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
    TextLayout out;
    const float ppu = SafePositive(settings.pixelsPerUnit, 1.0f, "pixels per unit");
    const float fontSize = SafePositive(settings.fontSize, 14.0f, "font size");
    const float lineSpacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
    // A negative or non-finite size becomes 0, which means no limit: no wrapping for the width, no
    // truncation for the height.
    const float boxW = std::isfinite(settings.width) ? std::max(0.0f, settings.width) * ppu : 0.0f;
    const float boxH = std::isfinite(settings.height) ? std::max(0.0f, settings.height) * ppu : 0.0f;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate && boxH > 0;
    out.pixelsPerUnit_ = ppu;

    // Characters and their styles.
    std::vector<Item> items;
    bool anyBold = settings.bold;
    for (const RichText::Run& run : RichText::Parse(text, settings.richText)) {
        anyBold = anyBold || run.bold;
        for (char32_t c : run.text) {
            // Dropped before plain_ is filled, so "\r\n" counts as one newline and glyph indices
            // skip the carriage return. A tab is drawn as a space but stays a tab in plain_.
            if (c == U'\r') continue;
            Item it;
            it.cp = c == U'\t' ? U' ' : c;
            it.index = static_cast<int>(out.plain_.size());
            it.font = run.bold && !settings.bold ? 1 : 0;
            it.color = run.color;
            it.newline = c == U'\n';
            it.space = Unicode::IsWhitespace(c);
            it.mark = Unicode::IsCombiningMark(c);
            it.breakAfter = IsBreakAfter(c);
            out.plain_.push_back(c);
            items.push_back(it);
        }
    }

    // The largest size ever tried. A font size of 14 at 1.5 pixels per unit gives 21.
    const int maxPx = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 1, FontLibrary::kMaxPixelSize);
    // Returns the owning pointers together with the raw list, so the fonts stay alive while a
    // Shaper uses it. If bold is needed but could not be loaded, the regular font fills slot 1,
    // since items may still point there.
    auto fontsFor = [&](int px) {
        SizeFonts f = FontsAt(settings, px, anyBold && !settings.bold);
        std::vector<Font*> raw{f.regular.get()};
        if (f.bold)
            raw.push_back(f.bold.get());
        else if (anyBold && !settings.bold)
            raw.push_back(f.regular.get());
        return std::pair{f, raw};
    };
    // Line steps separate the baselines, while the last line needs only its own ascent and
    // descent. With a step of 20, ascent 15 and descent -3, three lines take 2 * 20 + 18 = 58.
    auto blockHeight = [&](const Font& f, std::size_t n) {
        const float lineHeight = static_cast<float>(f.lineSkip()) * lineSpacing;
        return n == 0 ? 0.0f : static_cast<float>(n - 1) * lineHeight + static_cast<float>(f.ascent() - f.descent());
    };

    // A size fits when every line is inside the box and no word had to be split between letters.
    auto fits = [&](const Shaper& at, const Font& font) {
        const auto broken = at.Break(wrap ? boxW : 0.0f);
        if (boxH > 0 && blockHeight(font, broken.size()) > boxH + 0.5f) return false;
        if (boxW > 0) {
            for (const auto& l : broken) {
                // The width test also catches cases without a split: an unwrapped line, or a lone
                // character wider than the box.
                if (l.splitsWord || static_cast<float>(l.width) > boxW + 0.01f) return false;
            }
        }
        return true;
    };
    auto fitsAt = [&](int size) {
        auto [f, raw] = fontsFor(size);
        // A font that cannot be loaded counts as fitting, which ends the search without building a
        // Shaper on a null pointer.
        return !f.regular || fits(Shaper(items, raw), *f.regular);
    };

    int px = maxPx;
    if (settings.bestFit && !items.empty() && !fitsAt(maxPx)) {
        const float minSize = SafePositive(settings.minSize, 1.0f, "minimum font size");
        // Binary search for the largest fitting size, assuming smaller text fits whenever larger
        // text does. maxPx has already failed, so hi starts below it. With sizes 10 to 32, the
        // first probe is 21, leaving 21..31 if it fits and 10..20 if not. If no probe fits, the
        // result is the minimum, itself never tested; fits_ reports the outcome later.
        int lo = std::clamp(static_cast<int>(std::lround(minSize * ppu)), 1, maxPx), hi = maxPx - 1;
        while (lo < hi) {
            // Rounds up so that lo = mid always moves forward; rounding down would loop forever
            // once hi is lo + 1.
            const int mid = (lo + hi + 1) / 2;
            if (fitsAt(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        px = lo;
    }
    out.pixelSize_ = px;

    auto [fonts, raw] = fontsFor(px);
    // Without a font the result has its plain text and pixel size but no lines, glyphs or
    // preferred size.
    if (!fonts.regular) return out;
    out.fonts_.push_back(fonts.regular);
    if (fonts.bold) out.fonts_.push_back(fonts.bold);
    const Font& base = *fonts.regular;
    Shaper shaper(items, raw);
    const std::vector<LineRange> lines = shaper.Break(wrap ? boxW : 0.0f);
    out.fits_ = items.empty() || fits(shaper, base);

    // What the text asks for at its own size, whatever it was shrunk to: a box sized to these
    // lets it grow back.
    if (auto [own, ownRaw] = px == maxPx ? std::pair{fonts, raw} : fontsFor(maxPx); own.regular) {
        const Shaper full(items, ownRaw);
        int natural = 0;
        for (const auto& l : full.Break(0.0f)) natural = std::max(natural, l.width);
        out.preferredWidth_ = static_cast<float>(natural) / ppu;
        out.preferredHeight_ = blockHeight(*own.regular, full.Break(wrap ? boxW : 0.0f).size()) / ppu;
    }

    const float lineHeight = static_cast<float>(base.lineSkip()) * lineSpacing;
    const float fontHeight = static_cast<float>(base.ascent() - base.descent());
    std::size_t kept = lines.size();
    // A line is kept only if its full font height fits. With a step of 20, font height 18 and box
    // height 50, lines end at 18, 38 and 58, so two are kept. A box too short for the first line
    // keeps none.
    if (truncate) {
        kept = 0;
        while (kept < lines.size() && static_cast<float>(kept) * lineHeight + fontHeight <= boxH + 0.5f) ++kept;
    }
    out.truncated_ = kept < lines.size();
    const float yOffset = std::round((boxH - blockHeight(base, kept)) * VerticalFraction(settings.alignment));
    const float hFraction = HorizontalFraction(settings.alignment);

    for (std::size_t li = 0; li < kept; ++li) {
        const LineRange& range = lines[li];
        const float baseline =
            std::round(yOffset + static_cast<float>(base.ascent()) + static_cast<float>(li) * lineHeight);
        // Whole pixels keep glyph quads on the pixel grid. With no box width, x = 0 acts as the
        // anchor: centred text extends equally to its left and right.
        const float lineX = std::round((boxW - static_cast<float>(range.width)) * hFraction);
        Line line;
        line.firstGlyph = static_cast<int>(out.glyphs_.size());
        line.x = lineX / ppu;
        line.width = static_cast<float>(range.width) / ppu;
        line.baseline = baseline / ppu;
        line.top = (baseline - static_cast<float>(base.ascent())) / ppu;
        line.height = fontHeight / ppu;

        int pen = 0;
        std::size_t lastBase = SIZE_MAX;
        int lastBasePen = 0;
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const Item& it = items[i];
            pen += shaper.KernBefore(range.begin, i);
            const Font& font = *raw[static_cast<std::size_t>(it.font)];
            const Font::Glyph& g = shaper.GlyphOf(i, true);
            int glyphPen = pen;
            int dy = 0;
            // A mark with no base earlier on its line is drawn at the current pen.
            if (it.mark && lastBase != SIZE_MAX) {
                // Centre the mark over its base; lift marks above tall letters.
                const Font::Glyph& b = shaper.GlyphOf(lastBase, false);
                // Lines up the two ink centres. With the base at pen 40 and ink from 1 to 11, and
                // mark ink from 2 to 6, the mark's pen is 40 + 6 - 4 = 42.
                glyphPen = lastBasePen + (b.minX + b.maxX) / 2 - (g.minX + g.maxX) / 2;
                // Glyph metrics grow upwards but layout y grows down, so lifting is negative. With
                // an x-height of 16 and a base reaching 23, the mark moves by -7. Marks whose ink
                // starts below half the x-height stay where they are.
                if (g.minY >= font.xHeight() / 2 && b.maxY > font.xHeight()) dy = -(b.maxY - font.xHeight());
            }
            Glyph q;
            q.codepoint = it.cp;
            q.index = it.index;
            q.line = static_cast<int>(li);
            q.font = it.font;
            q.color = it.color;
            q.penX = (lineX + static_cast<float>(glyphPen)) / ppu;
            if (g.page >= 0) {
                const GlyphAtlas::Page& page = font.atlas().page(g.page);
                q.page = g.page;
                q.x = (lineX + static_cast<float>(glyphPen + g.offsetX)) / ppu;
                q.y = (baseline + static_cast<float>(g.offsetY + dy)) / ppu;
                q.w = static_cast<float>(g.width) / ppu;
                q.h = static_cast<float>(g.height) / ppu;
                q.u0 = static_cast<float>(g.atlasX) / static_cast<float>(page.width);
                q.v0 = static_cast<float>(g.atlasY) / static_cast<float>(page.height);
                q.u1 = static_cast<float>(g.atlasX + g.width) / static_cast<float>(page.width);
                q.v1 = static_cast<float>(g.atlasY + g.height) / static_cast<float>(page.height);
            } else {
                // A blank glyph keeps zero width and height but still gets a position, at the top
                // of its line.
                q.x = q.penX;
                q.y = (baseline - static_cast<float>(base.ascent())) / ppu;
            }
            out.glyphs_.push_back(q);
            // Marks never become the base, so several marks on one letter all centre on that
            // letter. The pen is saved before the advance because the base's ink is measured from
            // there.
            if (!it.mark) {
                lastBase = i;
                lastBasePen = pen;
            }
            pen += shaper.Advance(i);
        }
        line.glyphCount = static_cast<int>(out.glyphs_.size()) - line.firstGlyph;
        out.lines_.push_back(line);
    }
    return out;
}

}  // namespace eng
