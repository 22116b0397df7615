#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The few Unicode properties text layout needs, for the Latin, Greek and Cyrillic scripts.
class Unicode {
public:
    // Canonical combining class; 0 for starters.
    static int CombiningClass(char32_t cp);
    // A non-spacing or enclosing mark: drawn over the previous character, no advance.
    static bool IsCombiningMark(char32_t cp);
    static std::optional<char32_t> Compose(char32_t first, char32_t second);
    // Canonical composition (NFC for the covered scripts): "e" U+0323 U+0302 becomes U+1EC7,
    // so decomposed Vietnamese uses the font's precomposed glyphs.
    static std::u32string Compose(std::u32string_view text);
    static bool IsWhitespace(char32_t cp);
};

}  // namespace eng
