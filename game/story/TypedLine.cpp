/*
 * Splits a line at a typing position without cutting a character in two, by decoding to code
 * points and counting each one's UTF-16 units.
 */
#include "game/story/TypedLine.h"

#include "engine/text/Utf8.h"

namespace TypedLine {

namespace {

int Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

}  // namespace

int Utf16Length(std::string_view line) {
    int n = 0;
    for (char32_t cp : eng::Utf8::Decode(line)) n += Utf16Units(cp);
    return n;
}

std::string Reveal(std::string_view line, int revealed, std::string_view hiddenOpen, std::string_view hiddenClose) {
    const std::u32string chars = eng::Utf8::Decode(line);
    std::size_t split = 0;
    // For a letter followed by an emoji, revealed = 2 shows the letter only, since 1 + 2 exceeds
    // 2. Zero or less hides everything.
    int units = 0;
    while (split < chars.size() && units + Utf16Units(chars[split]) <= revealed) units += Utf16Units(chars[split++]);
    std::string out = eng::Utf8::Encode(std::u32string_view(chars).substr(0, split));
    out += hiddenOpen;
    out += eng::Utf8::Encode(std::u32string_view(chars).substr(split));
    out += hiddenClose;
    return out;
}

}  // namespace TypedLine
