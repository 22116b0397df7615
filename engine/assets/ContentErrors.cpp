/*
 * Formats each content error into one text line as it is added, so Count and LogAll work from the
 * stored lines in the order they arrived.
 */
#include "engine/assets/ContentErrors.h"

#include "engine/core/Log.h"

namespace eng {

void ContentErrors::Add(std::string_view file, std::string_view pointer, std::string_view message) {
    if (pointer.empty())
        lines_.push_back(fmt::format("{}: {}", file, message));
    else
        lines_.push_back(fmt::format("{}: {}: {}", file, pointer, message));
}

// Only exactly one line takes the singular, so an empty list reads "0 errors".
std::string ContentErrors::Count() const {
    return fmt::format("{} {}", lines_.size(), lines_.size() == 1 ? "error" : "errors");
}

void ContentErrors::LogAll() const {
    for (const std::string& line : lines_) Log::Error(line);
}

}  // namespace eng
