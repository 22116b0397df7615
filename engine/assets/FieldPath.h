#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class Component;
class GameObject;

// Names one editor field of a component: "field", "field[2]", "outer.inner[0]".
class FieldPath {
public:
    // The object that a reference field (or one element of a reference array) points at.
    // nullptr when it is empty, or when the path names no reference field (error says why).
    static GameObject* Target(Component& component, std::string_view path, std::string* error = nullptr);

    // The spelling every field walk uses.
    static std::string Member(std::string_view prefix, std::string_view name);
    static std::string Element(std::string_view prefix, std::size_t index);
};

}  // namespace eng
