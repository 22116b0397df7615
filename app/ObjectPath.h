#pragma once

#include <string>
#include <string_view>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

// Finds an object the way the test driver names it:
//   "Main/Book/Page0/Skirt_02"   a path from a root (inactive objects too)
//   "Skirt_02"                   a name (the first active one, else the first)
//   "type:ClassName"             the first active object carrying that component
//   "type:ClassName.field[i]"    the object an editor field of that component refers to
class ObjectPath {
public:
    static eng::GameObject* Resolve(std::string_view path, std::string* error = nullptr);
    static eng::Component* FindComponentByType(std::string_view typeName, bool activeOnly = true);
};
