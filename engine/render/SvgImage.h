#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The text of an SVG drawing and its authored size, rasterized on demand at any scale.
class SvgImage {
public:
    // Nothing (and a log line naming `label`) when the text is not an SVG drawing with a size.
    static std::optional<SvgImage> Parse(std::string text, std::string_view label);

    // The authored size: the viewBox (else the width and height attributes), in SVG units.
    Vector2 size() const { return size_; }
    // The sprite pivot written on the root as data-pivot="x y" (0..1 from the lower left).
    std::optional<Vector2> pivot() const { return pivot_; }
    const std::string& text() const { return text_; }

    // Draws at `width` x `height` pixels (the drawing stretched to fill them). Nothing (and a log
    // line) when the rasterizer fails or the size is outside 1..kMaxSide.
    std::optional<PixelImage> Rasterize(int width, int height) const;

    static constexpr int kMaxSide = 8192;

private:
    std::string text_;
    std::string label_;
    Vector2 size_{0, 0};
    std::optional<Vector2> pivot_;
};

}  // namespace eng
