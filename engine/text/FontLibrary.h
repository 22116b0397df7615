#pragma once

#include "engine/text/Font.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Finds fonts by family through fontconfig and keeps every font opened at a pixel size.
// A family that is not installed falls back to DejaVu Sans, with a log line.
class FontLibrary {
public:
    static constexpr std::string_view kDefaultFamily = "DejaVu Sans";
    static constexpr int kMaxPixelSize = 512;

    // The font file for a family; empty when no font at all can be found.
    static std::string Find(std::string_view family, bool bold);
    // The font at a pixel size (clamped to 1..kMaxPixelSize); nullptr when no font exists.
    static std::shared_ptr<Font> Get(std::string_view family, bool bold, int pixelSize);
    // Drops the cached fonts (their atlases go with them once nothing holds them).
    static void Clear();
};

}  // namespace eng
