#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Builds JSON pointers ("/children/2/components/0/_slotID") for error lines.
class JsonPointer {
public:
    static std::string Key(std::string_view base, std::string_view key);
    static std::string Index(std::string_view base, std::size_t index);
};

}  // namespace eng
