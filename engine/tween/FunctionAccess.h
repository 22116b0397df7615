#pragma once

namespace eng::detail {

// Getter and setter functions as a ValuePlugin accessor (Tweening::To).
template <class V, class Getter, class Setter>
struct FunctionAccess {
    Getter get;
    Setter set;
    V Get() { return static_cast<V>(get()); }
    bool Set(const V& v) {
        set(v);
        return true;
    }
    bool Alive() const { return true; }
};

}  // namespace eng::detail
