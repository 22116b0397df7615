#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string_view>

namespace eng {

// One input change as the input system applies, records and replays it.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

    Type type = Type::PointerMove;
    Vector2 position{0, 0};       // pointer events: screen pixels, bottom-left origin
    KeyCode key = KeyCode::None;  // key events

    static InputEvent Pointer(Type type, Vector2 position) { return {type, position, KeyCode::None}; }
    static InputEvent Key(KeyCode key, bool down) { return {down ? Type::KeyDown : Type::KeyUp, {0, 0}, key}; }
    bool isPointer() const { return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp; }

    // "down", "move", "up", "key-down", "key-up".
    static std::string_view TypeName(Type type);
    static std::optional<Type> TypeFromName(std::string_view name);

    bool operator==(const InputEvent&) const = default;
};

}  // namespace eng
