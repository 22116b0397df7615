#pragma once

#include "engine/core/Object.h"

namespace eng::detail {

// A member of an object, through stateless read and write functions; empty once the object
// is destroyed.
template <class T, class V, class Read, class Write>
struct MemberAccess {
    Ref<T> target;
    [[no_unique_address]] Read read;
    [[no_unique_address]] Write write;
    V Get() const {
        T* p = target.get();
        return p ? static_cast<V>(read(*p)) : V{};
    }
    bool Set(const V& v) const {
        T* p = target.get();
        if (p) write(*p, v);
        return p != nullptr;
    }
    bool Alive() const { return static_cast<bool>(target); }
};

}  // namespace eng::detail
