/*
 * Makes C++ type names readable by demangling them through the C++ ABI library and cutting a
 * leading "eng::".
 */
#include "engine/assets/TypeLabel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string TypeLabel(const std::type_info& type) { return TypeLabel(type.name()); }

std::string TypeLabel(const char* mangledName) {
    int status = 0;
    // The demangled string comes from malloc, hence std::free; on failure the mangled name is used
    // as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledName;
    if (name.starts_with("eng::")) name.erase(0, 5);
    return name;
}

}  // namespace eng
