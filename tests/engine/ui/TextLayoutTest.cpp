/*
 * Checks text layout from decoding up to placed glyphs: UTF-8 and mark composition, rich text
 * runs, line breaking, alignment, truncation, best fit and the fallbacks for bad input. Most tests
 * build a layout straight from a string and a settings box, with no canvas or scene, then read its
 * lines and glyphs. A line names its glyphs by first index and count, and a glyph points back into
 * the plain text, which is how the tests tell whether a break fell between words. Positions come
 * from the fonts found on the machine, so expectations are mostly comparisons between layouts or
 * limits, not fixed coordinates.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// Everything not named here keeps its default, and the tests lean on two of those: lines wrap, and
// text below the box is cut. Tests that do not look at wrapping or fitting pass 0 for both sides.
TextSettings Box(float w, float h, TextAnchor a = TextAnchor::UpperLeft, float size = 20) {
    TextSettings s;
    s.fontSize = size;
    s.width = w;
    s.height = h;
    s.alignment = a;
    return s;
}

// Alpha coverage of a glyph's atlas rectangle, summed.
int Ink(const TextLayout& l, const TextLayout::Glyph& g) {
    // A glyph without an atlas page has nothing to draw and counts as no ink.
    if (g.page < 0) return 0;
    const GlyphAtlas::Page& p = l.fonts()[static_cast<std::size_t>(g.font)]->atlas().page(g.page);
    // Texture coordinates are fractions of the page. Adding a half before the cast rounds to the
    // nearest pixel, so a product of 11.9999 gives 12 and not 11.
    const int x0 = static_cast<int>(g.u0 * static_cast<float>(p.width) + 0.5f);
    const int y0 = static_cast<int>(g.v0 * static_cast<float>(p.height) + 0.5f);
    const int x1 = static_cast<int>(g.u1 * static_cast<float>(p.width) + 0.5f);
    const int y1 = static_cast<int>(g.v1 * static_cast<float>(p.height) + 0.5f);
    int sum = 0;
    // The far edges are exclusive, so a neighbouring glyph's pixels in the atlas are not counted.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            sum += p.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                              static_cast<std::size_t>(x)];
    }
    return sum;
}

// Plain ASCII, so a byte offset into it is also a character index; the split test below depends on
// that.
const char* kParagraph = "Today the quick brown fox jumps over the lazy dog beside a quiet riverbank at dawn.";

// Builds the same text twice, once plain and once with everything from the split on inside a fully
// transparent colour tag. The tag may change colours only: line breaks, line starts and each
// glyph's place have to stay, wherever the split falls.
TEST(TextLayoutTest, TransparentTailKeepsLinesAndGlyphPositions) {
    const std::string text = kParagraph;
    struct Case {
        TextAnchor alignment;
        float width;
        HorizontalWrapMode wrap;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 200, HorizontalWrapMode::Wrap},
        {TextAnchor::MiddleCenter, 160, HorizontalWrapMode::Wrap},
        {TextAnchor::LowerRight, 230, HorizontalWrapMode::Wrap},
        {TextAnchor::UpperCenter, 120, HorizontalWrapMode::Overflow},
    };
    for (const Case& c : cases) {
        TextSettings s = Box(c.width, 400, c.alignment);
        s.horizontalOverflow = c.wrap;
        const TextLayout plain = TextLayout::Build(text, s);
        // A wrapped case needs at least three lines, or the comparison would hardly test line
        // breaks. With overflow a single line is enough.
        ASSERT_GT(plain.lines().size(), c.wrap == HorizontalWrapMode::Wrap ? 2u : 0u);
        // Split 1 falls inside the kerned pair "To".
        for (std::size_t split : {std::size_t{1}, std::size_t{14}, std::size_t{39}, text.size() - 1}) {
            // 14 falls before the k of "quick", 39 before the e of "the", and the last split
            // leaves only the full stop in the tail, so a tag that acted as a place to break would
            // show.
            const std::string tailed = text.substr(0, split) + "<color=#00000000>" + text.substr(split) + "</color>";
            const TextLayout t = TextLayout::Build(tailed, s);
            SCOPED_TRACE(testing::Message() << "width " << c.width << ", split " << split);
            ASSERT_EQ(t.lines().size(), plain.lines().size());
            for (std::size_t i = 0; i < plain.lines().size(); ++i) {
                EXPECT_EQ(t.lines()[i].glyphCount, plain.lines()[i].glyphCount) << "line " << i;
                EXPECT_FLOAT_EQ(t.lines()[i].x, plain.lines()[i].x) << "line " << i;
            }
            // Checked before the loop, which uses one index for both lists.
            ASSERT_EQ(t.glyphs().size(), plain.glyphs().size());
            for (std::size_t i = 0; i < plain.glyphs().size(); ++i) {
                const auto& a = plain.glyphs()[i];
                const auto& b = t.glyphs()[i];
                EXPECT_EQ(a.codepoint, b.codepoint);
                EXPECT_EQ(a.line, b.line);
                EXPECT_FLOAT_EQ(a.x, b.x) << "glyph " << i;
                EXPECT_FLOAT_EQ(a.y, b.y) << "glyph " << i;
                // Text outside colour tags carries no colour of its own, which is different from
                // carrying an opaque one. The index below counts plain text without tags, so it
                // can be held against the split.
                EXPECT_FALSE(a.color.has_value());
                // Visible text untouched, tail clear.
                if (static_cast<std::size_t>(b.index) < split)
                    EXPECT_FALSE(b.color.has_value()) << "glyph " << i;
                else
                    ASSERT_TRUE(b.color && b.color->a == 0) << "glyph " << i;
            }
        }
    }
}

TEST(TextLayoutTest, FourLanguagesHaveEveryGlyphAndInk) {
    const char* samples[] = {
        "Hello! What shall we wear today?",
        "Chào bạn, hôm nay bạn mặc gì?",
        "Привет! Что наденем сегодня?",
        "¡Hola! ¿Qué nos ponemos hoy?",
    };
    Log::Capture log;
    // Without the default family on the machine the rest would say nothing about glyphs, so the
    // test stops here.
    const std::string path = FontLibrary::Find(FontLibrary::kDefaultFamily, false);
    ASSERT_FALSE(path.empty());
    // The same family, style and size as the layouts below ask for.
    auto font = FontLibrary::Get(FontLibrary::kDefaultFamily, false, 24);
    ASSERT_TRUE(font);
    for (const char* sample : samples) {
        SCOPED_TRACE(sample);
        const TextLayout l = TextLayout::Build(sample, Box(0, 0, TextAnchor::UpperLeft, 24));
        // One glyph for each character, spaces included, so nothing was dropped or cut before the
        // glyphs are looked at.
        ASSERT_EQ(l.glyphs().size(), l.plainText().size());
        for (const TextLayout::Glyph& g : l.glyphs()) {
            if (Unicode::IsWhitespace(g.codepoint)) continue;
            EXPECT_TRUE(font->HasGlyph(g.codepoint)) << std::hex << static_cast<unsigned>(g.codepoint);
            EXPECT_GT(g.w, 0) << std::hex << static_cast<unsigned>(g.codepoint);
            // A glyph can have a width and still be blank in the atlas, so its pixels are summed
            // as well.
            EXPECT_GT(Ink(l, g), 255) << std::hex << static_cast<unsigned>(g.codepoint);
        }
    }
    EXPECT_FALSE(log.ContainsPart("has no glyph"));
}

TEST(TextLayoutTest, LineBreaksAskNoFontForAGlyph) {
    Log::Capture log;
    // Both families are laid out under one log capture, so a report from either fails the check
    // after the loop.
    for (const std::string& family : {std::string("Comfortaa"), std::string(FontLibrary::kDefaultFamily)}) {
        TextSettings s = Box(0, 0);
        s.fontFamily = family;
        const TextLayout l = TextLayout::Build("one\ntwo\n\nthree", s);
        // The two line breaks in a row leave an empty line, which counts: one, two, nothing,
        // three.
        EXPECT_EQ(l.lines().size(), 4u) << family;
    }
    EXPECT_FALSE(log.ContainsPart("has no glyph")) << "a line break is not drawn";
}

TEST(TextLayoutTest, DecomposedMarksComposeOrSitOnTheirBase) {
    struct Case {
        const char* decomposed;
        const char* composed;
    };
    const Case cases[] = {
        {"Cha\xCC\x80o", "Chào"},      // a + grave
        {"ba\xCC\xA3n", "bạn"},        // a + dot below
        {"me\xCC\xA3\xCC\x82", "mệ"},  // e + dot below + circumflex
        {"me\xCC\x82\xCC\xA3", "mệ"},  // the marks in the other order
        {"\xC3\xAA\xCC\xA3", "ệ"},     // precomposed ê + dot below
        {"\xD0\x98\xCC\x86", "Й"},     // Cyrillic I + breve
    };
    for (const Case& c : cases) {
        // Compared as code points after decoding, since the two spellings differ in bytes. The
        // third and fourth cases hold the same marks in opposite order and must end as the same
        // letter.
        EXPECT_EQ(Unicode::Compose(Utf8::Decode(c.decomposed)), Utf8::Decode(c.composed)) << c.composed;
    }
    // No precomposed form: the mark keeps no advance and sits over its base.
    const TextLayout l = TextLayout::Build("x\xCC\x81y", Box(0, 0, TextAnchor::UpperLeft, 32));
    // The mark stays a glyph of its own, between the x and the y.
    ASSERT_EQ(l.glyphs().size(), 3u);
    const auto& base = l.glyphs()[0];
    const auto& mark = l.glyphs()[1];
    const auto& next = l.glyphs()[2];
    EXPECT_EQ(mark.codepoint, U'\u0301');
    // This check and the next make the two boxes overlap sideways, without asking for exact
    // centring, which depends on the font.
    EXPECT_LT(mark.x, base.x + base.w);
    EXPECT_GT(mark.x + mark.w, base.x);
    // y grows downwards, so the mark's lower edge has to lie above the top of the x, give or take
    // one unit.
    EXPECT_LT(mark.y + mark.h, base.y + 1);  // above the x
    const TextLayout without = TextLayout::Build("xy", Box(0, 0, TextAnchor::UpperLeft, 32));
    // The y starts where it would without the mark, which shows that the mark does not move the
    // pen.
    EXPECT_FLOAT_EQ(next.penX, without.glyphs()[1].penX);
}

TEST(TextLayoutTest, WrapsAtSpacesAndAligns) {
    const float width = 180;
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight}) {
        const TextLayout l = TextLayout::Build(kParagraph, Box(width, 500, a));
        // Enough lines that there are real breaks to look at.
        ASSERT_GE(l.lines().size(), 3u);
        const std::u32string& plain = l.plainText();
        // Reading a line's last glyph needs at least one glyph in it. That holds here because the
        // paragraph has no empty lines.
        for (const TextLayout::Line& line : l.lines()) {
            EXPECT_LE(line.width, width);
            const float expectedX = a == TextAnchor::UpperLeft    ? 0
                                    : a == TextAnchor::UpperRight ? width - line.width
                                                                  : (width - line.width) / 2;
            // The tolerance leaves room for a line start rounded to a whole unit: half a unit at
            // most, and a little for the float.
            EXPECT_NEAR(line.x, expectedX, 0.51f);
            // Lines end at a word's end: the next character is a space or the end.
            const auto& last = l.glyphs()[static_cast<std::size_t>(line.firstGlyph + line.glyphCount - 1)];
            const std::size_t after = static_cast<std::size_t>(last.index) + 1;
            // A break may leave its space at the end of the line or drop it, so either the last
            // glyph is the space or the character after it is.
            EXPECT_TRUE(Unicode::IsWhitespace(last.codepoint) || after == plain.size() || plain[after] == U' ');
        }
        // Lines do not overlap and follow each other downwards.
        for (std::size_t i = 1; i < l.lines().size(); ++i) EXPECT_GT(l.lines()[i].top, l.lines()[i - 1].top);
    }
    // A word longer than the box breaks between letters; newlines always break.
    const TextLayout longWord = TextLayout::Build("Supercalifragilistic", Box(60, 500));
    // With no space to break at, the word is split to keep each line within 60 units. Best fit
    // treats the same word differently, as its own test shows.
    EXPECT_GE(longWord.lines().size(), 3u);
    for (const auto& line : longWord.lines()) EXPECT_LE(line.width, 60);
    const TextLayout lines = TextLayout::Build("one\ntwo\n\nfour", Box(500, 500));
    ASSERT_EQ(lines.lines().size(), 4u);
    // An empty line is kept, with no glyphs, so code that reads a line's first or last glyph has
    // to check the count.
    EXPECT_EQ(lines.lines()[2].glyphCount, 0);
}

TEST(TextLayoutTest, TruncatesOverflowsAndShrinksToFit) {
    // The overflow mode is left at its default, which cuts the text; only the second layout is
    // told to run past the box.
    TextSettings s = Box(180, 50);
    const TextLayout truncated = TextLayout::Build(kParagraph, s);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayout overflow = TextLayout::Build(kParagraph, s);
    EXPECT_TRUE(truncated.truncated());
    EXPECT_FALSE(overflow.truncated());
    EXPECT_LT(truncated.lines().size(), overflow.lines().size());
    // Only whole lines are kept: one that would reach below the 50 units is left out, with half a
    // unit allowed for rounding.
    for (const auto& line : truncated.lines()) EXPECT_LE(line.top + line.height, 50.5f);
    // The preferred height is that of the full text, cut or not, so a box sized from it has room
    // for the missing lines.
    EXPECT_FLOAT_EQ(truncated.preferredHeight(), overflow.preferredHeight());

    // With best fit on, the font size of 40 is the upper limit and the minimum size the lower one.
    TextSettings fit = Box(180, 60, TextAnchor::UpperLeft, 40);
    fit.bestFit = true;
    fit.minSize = 8;
    const TextLayout shrunk = TextLayout::Build(kParagraph, fit);
    EXPECT_LT(shrunk.fontPixelSize(), 40);
    EXPECT_GE(shrunk.fontPixelSize(), 8);
    EXPECT_FALSE(shrunk.truncated());
    // One size up would not fit.
    TextSettings bigger = fit;
    bigger.bestFit = false;
    bigger.fontSize = static_cast<float>(shrunk.fontPixelSize() + 1);
    // The chosen size is thus the largest that fits, not just one that does.
    EXPECT_TRUE(TextLayout::Build(kParagraph, bigger).truncated());
    // A floor it cannot get under keeps the floor.
    fit.minSize = 30;
    // The floor wins over fitting: the size stays at 30 even though smaller sizes are needed for
    // this box.
    EXPECT_EQ(TextLayout::Build(kParagraph, fit).fontPixelSize(), 30);

    // Pixels per unit: the same text at twice the pixels has the same layout in units.
    TextSettings hi = Box(180, 500);
    hi.pixelsPerUnit = 2;
    const TextLayout sharp = TextLayout::Build(kParagraph, hi);
    // 20 units at 2 pixels each make a 40 pixel font, while positions are still given in units.
    EXPECT_EQ(sharp.fontPixelSize(), 40);
    // The two layouts use fonts of different pixel sizes, so their widths agree closely but not
    // exactly.
    EXPECT_NEAR(sharp.preferredWidth(), TextLayout::Build(kParagraph, Box(180, 500)).preferredWidth(), 4.0f);
}

// Best fit shrinks a text until every line is inside the box with its words whole, in every
// language, and still asks for its own size, so a box sized to its text lets it grow back.
TEST(TextLayoutTest, BestFitKeepsWordsWholeInsideTheBox) {
    const float w = 150, h = 60;
    for (const char* text :
         {"Пропустить историю", "Quyền riêng tư của bạn", "Reward earned! Close the ad", "Supercalifragilistic"}) {
        SCOPED_TRACE(text);
        TextSettings s = Box(w, h, TextAnchor::MiddleCenter, 40);
        s.minSize = 6;
        // The same settings without best fit, to show that 40 is too large and to keep the
        // preferred size for the comparison at the end.
        const TextLayout fixed = TextLayout::Build(text, s);
        EXPECT_FALSE(fixed.fitsBox());
        s.bestFit = true;
        const TextLayout fit = TextLayout::Build(text, s);
        // Fitting asks for more than not being cut: the long single word could be split to stay in
        // the box, but then it would not be whole, so only a smaller font will do.
        EXPECT_TRUE(fit.fitsBox());
        EXPECT_FALSE(fit.truncated());
        EXPECT_LT(fit.fontPixelSize(), 40);
        const std::u32string& plain = fit.plainText();
        for (const TextLayout::Line& line : fit.lines()) {
            EXPECT_GE(line.x, 0);
            EXPECT_LE(line.x + line.width, w + 0.01f);
            EXPECT_GE(line.top, 0);
            EXPECT_LE(line.top + line.height, h + 0.5f);
            // Guards the lookup of the last glyph, which would point before the line if the line
            // were empty.
            ASSERT_GT(line.glyphCount, 0);
            const auto& last = fit.glyphs()[static_cast<std::size_t>(line.firstGlyph + line.glyphCount - 1)];
            const std::size_t after = static_cast<std::size_t>(last.index) + 1;
            EXPECT_TRUE(Unicode::IsWhitespace(last.codepoint) || after == plain.size() || plain[after] == U' ')
                << "a word is split after U+" << std::hex << static_cast<unsigned>(last.codepoint);
        }
        // Both preferred sizes are measured at the full 40, not at the shrunk size. Otherwise a
        // box that follows its text would shrink along with it and stay small.
        EXPECT_FLOAT_EQ(fit.preferredWidth(), fixed.preferredWidth());
        EXPECT_FLOAT_EQ(fit.preferredHeight(), fixed.preferredHeight());
    }
    // Below the floor the text cannot fit, and says so.
    TextSettings floor = Box(w, h, TextAnchor::MiddleCenter, 40);
    floor.bestFit = true;
    floor.minSize = 38;
    EXPECT_FALSE(TextLayout::Build("Supercalifragilistic", floor).fitsBox());
}

TEST(TextLayoutTest, RichTextTags) {
    struct Case {
        const char* input;
        const char* plain;
        // One entry for each run in order, empty where the run has no colour of its own.
        std::vector<std::optional<std::string>> colors;  // per run
    };
    // A closing tag goes back to the colour around it, so z is green again after the inner run. A
    // colour without alpha gets FF. A tag that cannot be read or closes nothing stays in the text,
    // and one left open lasts to the end.
    const Case cases[] = {
        {"plain", "plain", {std::nullopt}},
        {"a<color=#FF0000FF>b</color>c", "abc", {std::nullopt, "#FF0000FF", std::nullopt}},
        {"<color=#00FF00>x<color=#0000FF80>y</color>z</color>", "xyz", {"#00FF00FF", "#0000FF80", "#00FF00FF"}},
        {"<color=red>r</color>", "r", {"#FF0000FF"}},
        {"<color=#zz>x</color>", "<color=#zz>x</color>", {std::nullopt}},
        {"a</color>b", "a</color>b", {std::nullopt}},
        {"<color=#112233>open", "open", {"#112233FF"}},
        {"1 < 2 > 0", "1 < 2 > 0", {std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto runs = RichText::Parse(c.input);
        EXPECT_EQ(RichText::StripTags(c.input), c.plain);
        // The count is checked first because the loop reads both lists by the run's index.
        ASSERT_EQ(runs.size(), c.colors.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (c.colors[i]) {
                ASSERT_TRUE(runs[i].color) << i;
                EXPECT_EQ(runs[i].color->ToHex(), *c.colors[i]) << i;
            } else {
                EXPECT_FALSE(runs[i].color) << i;
            }
        }
    }
    // Tags are plain text when rich text is off.
    EXPECT_EQ(RichText::Parse("<b>x</b>", false).front().text, Utf8::Decode("<b>x</b>"));
    // Bold runs draw from the bold face, and are wider.
    const TextLayout l = TextLayout::Build("mm<b>mm</b>", Box(0, 0, TextAnchor::UpperLeft, 30));
    // The layout lists the fonts it uses, and a glyph refers to one by its place in the list: 0
    // for the regular face, 1 for the bold.
    ASSERT_EQ(l.fonts().size(), 2u);
    EXPECT_EQ(l.glyphs()[0].font, 0);
    EXPECT_EQ(l.glyphs()[2].font, 1);
    // Different files show that a real bold face was found and not the regular one used twice.
    EXPECT_NE(l.fonts()[0]->path(), l.fonts()[1]->path());
    // The distance between the pens of two neighbouring m's is the advance of one m, so this
    // compares the letter's width in both faces.
    EXPECT_GT(l.glyphs()[3].penX - l.glyphs()[2].penX, l.glyphs()[1].penX - l.glyphs()[0].penX);
}

TEST(TextLayoutTest, BadInputFallsBackWithALogLine) {
    Log::Capture log;
    // An unknown family falls back to the default one.
    EXPECT_EQ(FontLibrary::Find("No Such Family Wardrobe", false),
              FontLibrary::Find(FontLibrary::kDefaultFamily, false));
    EXPECT_TRUE(log.ContainsPart("'No Such Family Wardrobe' is not installed"));
    // Broken UTF-8 shows replacement characters where it broke.
    EXPECT_EQ(Utf8::Decode("a\xFF"
                           "b\xE2\x82"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    // These two bytes would decode to U+002F, which fits in one byte; UTF-8 allows only the
    // shortest form.
    EXPECT_FALSE(Utf8::IsValid("\xC0\xAF"));  // overlong
    EXPECT_TRUE(Utf8::IsValid("Привет"));
    // Unusable sizes get a default and a log line.
    TextSettings s = Box(100, 100);
    s.fontSize = -3;
    const TextLayout l = TextLayout::Build("abc", s);
    EXPECT_GT(l.fontPixelSize(), 0);
    // The text is still laid out in full at the default size, not dropped along with the bad one.
    EXPECT_EQ(l.glyphs().size(), 3u);
    EXPECT_TRUE(log.ContainsPart("font size -3 is not usable"));
    // A code point the font lacks draws a stand-in and is reported once.
    const TextLayout missing = TextLayout::Build("\xE6\x97\xA5\xE6\x97\xA5", Box(0, 0));  // CJK, not in DejaVu
    EXPECT_EQ(log.Count("has no glyph for U+65E5"), 1u);
    ASSERT_EQ(missing.glyphs().size(), 2u);
    EXPECT_GT(missing.glyphs()[1].penX, missing.glyphs()[0].penX);
}

}  // namespace
