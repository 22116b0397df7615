#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/text/TextAnchor.h"

#include <string>

namespace eng {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// How a text is laid out in its box. Sizes are in layout units; glyphs are rasterized at
// fontSize * pixelsPerUnit pixels so text stays sharp at any canvas scale.
struct TextSettings {
    std::string fontFamily{"DejaVu Sans"};
    bool bold = false;
    float fontSize = 32;
    float pixelsPerUnit = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = true;
    // Shrinks the font (down to minSize) until the text fits the box: every line inside it and no
    // word split between letters. Interface texts (eng::Text) have it on unless content says not.
    bool bestFit = false;
    float minSize = 10;
    float width = 0;
    float height = 0;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::HorizontalWrapMode, "Wrap", "Overflow");
ENG_ENUM_NAMES(eng::VerticalWrapMode, "Truncate", "Overflow");
