#pragma once

#include <string>
#include <string_view>

// Typing a line character by character, counted in UTF-16 units like the typed labels are.
namespace TypedLine {

// Length of `line` in UTF-16 units.
int Utf16Length(std::string_view line);
// `line` after `revealed` UTF-16 units: the shown part, then the rest between `hiddenOpen` and
// `hiddenClose`. A character outside the basic plane shows once both units are in.
std::string Reveal(std::string_view line, int revealed, std::string_view hiddenOpen, std::string_view hiddenClose);

}  // namespace TypedLine
