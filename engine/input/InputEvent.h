#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string_view>

namespace eng {

// One input change as the input system applies, records and replays it.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll };

    Type type = Type::PointerMove;
    // Pointer events: screen pixels, bottom-left origin. Scroll: the wheel's turn in notches,
    // x to the right and y away from the player (up).
    Vector2 position{0, 0};
    KeyCode key = KeyCode::None;  // key events

    static InputEvent Pointer(Type type, Vector2 position) { return {type, position, KeyCode::None}; }
    static InputEvent Key(KeyCode key, bool down) { return {down ? Type::KeyDown : Type::KeyUp, {0, 0}, key}; }
    static InputEvent Scroll(Vector2 delta) { return {Type::Scroll, delta, KeyCode::None}; }
    bool isPointer() const { return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp; }
    // Pointer and scroll events carry x and y; key events a key.
    bool isKey() const { return type == Type::KeyDown || type == Type::KeyUp; }

    // "down", "move", "up", "key-down", "key-up", "scroll".
    static std::string_view TypeName(Type type);
    static std::optional<Type> TypeFromName(std::string_view name);

    bool operator==(const InputEvent&) const = default;
};

}  // namespace eng
