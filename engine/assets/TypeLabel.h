#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace eng {

// A readable name for a C++ type in log lines ("ItemWearable", "GameObject").
std::string TypeLabel(const std::type_info& type);
// The same from a mangled name (typeid(T).name()).
std::string TypeLabel(const char* mangledName);

template <class T>
std::string TypeLabelOf() {
    if constexpr (requires { T::kTypeName; })
        return std::string(T::kTypeName);
    else
        return TypeLabel(typeid(T));
}

}  // namespace eng
