/*
 * Converts between key codes and the names used in recordings, through one table indexed by the
 * enum value. Both directions read that table, so a name that is written can be read back as the
 * same key.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace eng {

namespace {

// Back is declared after Count as an alias of Escape, so it neither adds a slot nor shifts this
// number.
constexpr int kCount = static_cast<int>(KeyCode::Count);

// Built on the first call and kept for the whole run, so the views KeyCodeName returns stay valid.
// A new key needs its own line here.
const std::array<std::string, kCount>& Names() {
    static const std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n;
        n[static_cast<int>(KeyCode::None)] = "None";
        n[static_cast<int>(KeyCode::Escape)] = "Escape";
        n[static_cast<int>(KeyCode::Space)] = "Space";
        n[static_cast<int>(KeyCode::Return)] = "Return";
        n[static_cast<int>(KeyCode::Backspace)] = "Backspace";
        n[static_cast<int>(KeyCode::Tab)] = "Tab";
        n[static_cast<int>(KeyCode::UpArrow)] = "UpArrow";
        n[static_cast<int>(KeyCode::DownArrow)] = "DownArrow";
        n[static_cast<int>(KeyCode::LeftArrow)] = "LeftArrow";
        n[static_cast<int>(KeyCode::RightArrow)] = "RightArrow";
        for (int i = 0; i < 10; ++i) n[static_cast<int>(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
        for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        return n;
    }();
    return names;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kCount) return "None";
    return Names()[i];
}

// Matching is exact and case-sensitive. "None" is found like any other name, so callers that need
// a real key must reject it.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name == "Back") return KeyCode::Escape;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace eng
