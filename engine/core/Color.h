/*
 * An RGBA colour held as floats, nominally 0 to 1 and opaque white by default. Channels are stored
 * as given, without clamping; ToHex limits them only in the text it returns.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, so blending from it towards an opaque colour brightens the channels as
    // well as raising alpha.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA"; nothing on a malformed text.
    static std::optional<Color> FromHex(std::string_view hex);
    std::string ToHex() const;  // "#RRGGBBAA"
    static Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Exact float comparison: colours that print the same hex can still differ.
    bool operator==(const Color&) const = default;
};

}  // namespace eng
