#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Splits text with inline tags into styled runs: <color=#RRGGBB[AA]>…</color> (or a colour
// name), <b>…</b>, nested. A tag that does not parse, or a closing tag with nothing open, stays
// in the text as written; a tag left open runs to the end.
class RichText {
public:
    struct Run {
        std::u32string text;         // composed (NFC) code points
        std::optional<Color> color;  // from the innermost colour tag
        bool bold = false;
    };

    static std::vector<Run> Parse(std::string_view text, bool richText = true);
    // The text without its tags.
    static std::string StripTags(std::string_view text);
};

}  // namespace eng
