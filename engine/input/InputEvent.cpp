/*
 * Converts event types to the names used in recordings and back, through one table indexed by the
 * enum's value.
 */
#include "engine/input/InputEvent.h"

#include <array>

namespace eng {

namespace {
// Order must match InputEvent::Type: index 3 is both "key-down" and KeyDown.
constexpr std::array<std::string_view, 6> kNames = {"down", "move", "up", "key-down", "key-up", "scroll"};
}

std::string_view InputEvent::TypeName(Type type) { return kNames[static_cast<std::size_t>(type)]; }

std::optional<InputEvent::Type> InputEvent::TypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Type>(i);
    }
    return std::nullopt;
}

}  // namespace eng
