#pragma once

#include "engine/core/Object.h"

#include <string>

namespace eng::detail {

// A named property of an object (material floats and colours), through stateless read and
// write functions; empty once the object is destroyed.
template <class T, class V, class Read, class Write>
struct NamedMemberAccess {
    Ref<T> target;
    std::string name;
    [[no_unique_address]] Read read;
    [[no_unique_address]] Write write;
    V Get() const {
        T* p = target.get();
        return p ? static_cast<V>(read(*p, name)) : V{};
    }
    bool Set(const V& v) const {
        T* p = target.get();
        if (p) write(*p, name, v);
        return p != nullptr;
    }
    bool Alive() const { return static_cast<bool>(target); }
};

}  // namespace eng::detail
