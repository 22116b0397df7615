#pragma once

#include <string>
#include <string_view>

namespace eng {

// UTF-8 <-> code points. Malformed bytes decode to U+FFFD, one per bad byte, so a broken
// string still shows where it broke.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t cp);
    // True when the whole text is well-formed UTF-8.
    static bool IsValid(std::string_view text);
};

}  // namespace eng
