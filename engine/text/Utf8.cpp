/*
 * Converts between UTF-8 bytes and code points. Decoding and validation share one routine,
 * DecodeOne, which moves the index forward by at least one byte per call, so both loops end on any
 * input. Decode keeps the replacement characters it gets back, while IsValid stops at the first
 * failure. Encoding goes through Append, one code point at a time.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at text[i]; returns the code point and advances i. ok is false for a
// malformed sequence (i then advances by one byte).
char32_t DecodeOne(std::string_view text, std::size_t& i, bool& ok) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ok = false;
        ++i;
        return kReplacement;
    }
    // Checked before the loop below reads ahead, so a sequence cut off by the end of the text
    // never indexes past it.
    if (i + static_cast<std::size_t>(len) > text.size()) {
        ok = false;
        ++i;
        return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ok = false;
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 gives 0, below
    // the two-byte minimum of 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

}  // namespace

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // An upper bound, since each code point uses up at least one byte.
    out.reserve(text.size());
    std::size_t i = 0;
    bool ok = true;
    while (i < text.size()) out.push_back(DecodeOne(text, i, ok));
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    std::size_t i = 0;
    bool ok = true;
    while (i < text.size()) {
        DecodeOne(text, i, ok);
        // Tests the flag, not the returned value, because a correctly encoded U+FFFD is valid
        // text.
        if (!ok) return false;
    }
    return true;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Substituted before a length is chosen, so a lone surrogate is written as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

}  // namespace eng
