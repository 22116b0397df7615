/*
 * Lets one Fields function serve different visitors. Calling a visitor with a name and a value
 * picks a FieldTraits specialization by the value's type at compile time, which then calls the
 * matching virtual method. Simple values are passed by reference, while references, assets, arrays
 * and records are wrapped in a slot that hides their type. For arrays and records the visitor
 * calls the slot, and the slot calls back into the visitor for an element or the inner fields. The
 * traits build each slot on the stack around a reference to the field, so a visitor must not keep
 * a slot after its Visit method returns.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class GameObject;
class Component;
class Asset;
class FieldVisitor;

// Names of an enumeration's values, in value order from 0, for content that writes names.
template <class E>
struct EnumNames {
    // An enumeration without ENG_ENUM_NAMES gets an empty span, so its visitor has only the number
    // to go by.
    static std::span<const std::string_view> Get() { return {}; }
};

// Specializes EnumNames for one enumeration; use it at global scope, before the enumeration is
// first visited as a field. Names are matched by position, so a gap in the values needs a
// placeholder: for values 0 and 2, the name of 2 must be the third entry.
#define ENG_ENUM_NAMES(EnumType, ...)                                  \
    template <>                                                        \
    struct eng::EnumNames<EnumType> {                                  \
        static std::span<const std::string_view> Get() {               \
            static constexpr std::string_view names[] = {__VA_ARGS__}; \
            return names;                                              \
        }                                                              \
    }

// Type-erased access to a Ref<T> field.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    virtual GameObject* TargetObject() const = 0;   // the object the reference points at, if any
    virtual Object* Target() const = 0;             // the exact object or component
    virtual bool AssignObject(GameObject* go) = 0;  // the object itself or its first T
    virtual bool AssignExact(Object* target) = 0;   // exactly this object, when it is a T
    virtual void Clear() = 0;
    virtual const char* TypeName() const = 0;
};

// Type-erased access to a std::shared_ptr<T> asset field, T derived from Asset.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    // Null empties the field and succeeds. An asset of the wrong type gives false and leaves the
    // field as it was.
    virtual bool Assign(std::shared_ptr<Asset> asset) = 0;
    virtual const std::type_info& Type() const = 0;
};

// Lets a visitor size an array and reach its elements without knowing their type. Indexes are not
// checked, so a visitor that fills the array must call Resize, and see it succeed, before visiting
// the new elements.
class ArraySlot {
public:
    virtual ~ArraySlot() = default;
    virtual std::size_t Size() const = 0;
    virtual bool Resize(std::size_t n) = 0;  // false for fixed-size arrays
    virtual void VisitElement(FieldVisitor& v, std::size_t i) = 0;
};

// Hands the visitor to a nested record's own Fields, so records can nest to any depth.
class StructSlot {
public:
    virtual ~StructSlot() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

// Declared without a general definition, so a field of an unsupported type fails to compile
// instead of being skipped. Supporting a new type means adding a specialization.
template <class T>
struct FieldTraits;

// Visits the editor fields of a component or record. A name of nullptr means "the current
// element" (used for array elements).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(const char* name, T& value) {
        FieldTraits<std::remove_cv_t<T>>::Visit(*this, name, value);
    }

    virtual void VisitBool(const char* name, bool& v) = 0;
    virtual void VisitInt(const char* name, int& v) = 0;
    virtual void VisitInt64(const char* name, std::int64_t& v) = 0;
    virtual void VisitFloat(const char* name, float& v) = 0;
    virtual void VisitDouble(const char* name, double& v) = 0;
    virtual void VisitString(const char* name, std::string& v) = 0;
    virtual void VisitVec2(const char* name, Vector2& v) = 0;
    virtual void VisitVec3(const char* name, Vector3& v) = 0;
    virtual void VisitVec4(const char* name, Vector4& v) = 0;
    virtual void VisitQuat(const char* name, Quaternion& v) = 0;
    virtual void VisitColor(const char* name, Color& v) = 0;
    // The value arrives as an int that also indexes names; check it against the size of names
    // first, which may be 0.
    virtual void VisitEnum(const char* name, int& v, std::span<const std::string_view> names) = 0;
    virtual void VisitRef(const char* name, RefSlot& slot) = 0;
    virtual void VisitAsset(const char* name, AssetSlot& slot) = 0;
    virtual void VisitArray(const char* name, ArraySlot& slot) = 0;
    virtual void VisitStruct(const char* name, StructSlot& slot) = 0;
};

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) {
    t.Fields(v);
};

#define ENG_SIMPLE_FIELD(Type, Method)                                                 \
    template <>                                                                        \
    struct FieldTraits<Type> {                                                         \
        static void Visit(FieldVisitor& v, const char* n, Type& x) { v.Method(n, x); } \
    };
ENG_SIMPLE_FIELD(bool, VisitBool)
ENG_SIMPLE_FIELD(int, VisitInt)
ENG_SIMPLE_FIELD(std::int64_t, VisitInt64)
ENG_SIMPLE_FIELD(float, VisitFloat)
ENG_SIMPLE_FIELD(double, VisitDouble)
ENG_SIMPLE_FIELD(std::string, VisitString)
ENG_SIMPLE_FIELD(Vector2, VisitVec2)
ENG_SIMPLE_FIELD(Vector3, VisitVec3)
ENG_SIMPLE_FIELD(Vector4, VisitVec4)
ENG_SIMPLE_FIELD(Quaternion, VisitQuat)
ENG_SIMPLE_FIELD(Color, VisitColor)
#undef ENG_SIMPLE_FIELD

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    // The enumeration passes through a local int, so one virtual method serves every enumeration
    // type. The result is stored back after the call: with names "Idle" and "Run", Run goes out as
    // 1, and a visitor that sets 0 turns the field into Idle.
    static void Visit(FieldVisitor& v, const char* n, E& x) {
        int i = static_cast<int>(x);
        v.VisitEnum(n, i, EnumNames<E>::Get());
        x = static_cast<E>(i);
    }
};

namespace detail {
GameObject* OwnerObjectOf(Object* o);  // the object itself, or a component's object
Object* AsObject(GameObject* go);
// The first live component of go that pred accepts.
Component* FirstComponentWhere(GameObject* go, bool (*pred)(Component*));
// Finds what a Ref<T> should point at on a game object: the object itself when T is GameObject,
// otherwise the first live component that is a T. T may be an interface unrelated to Component,
// since dynamic_cast can cross to it from the component. That needs a polymorphic T; for others
// the answer is null.
template <class T>
T* FindOn(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_polymorphic_v<T>) {
        // The lambda captures nothing, so it converts to the plain function pointer the search
        // takes. The search returns a Component, hence the second cast to get the T.
        Component* c = FirstComponentWhere(go, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
        return c ? dynamic_cast<T*>(c) : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T>
class TypedRefSlot final : public RefSlot {
public:
    explicit TypedRefSlot(Ref<T>& r) : ref_(r) {}
    GameObject* TargetObject() const override { return detail::OwnerObjectOf(ref_.owner()); }
    Object* Target() const override {
        T* p = ref_.get();
        if (!p) return nullptr;
        // A T that is not an Object cannot be returned as one, so the owner kept in the reference
        // is returned instead.
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return ref_.owner();
    }
    // On failure the reference keeps its old target.
    bool AssignObject(GameObject* go) override {
        T* p = detail::FindOn<T>(go);
        if (!p) return false;
        ref_ = MakeRef(p, detail::AsObject(go));
        return true;
    }
    bool AssignExact(Object* target) override {
        // A null target also fails here, so Clear is the way to empty a reference. With T as
        // GameObject, a component is refused, not replaced by its object.
        T* p = dynamic_cast<T*>(target);
        if (!p) return false;
        ref_ = MakeRef(p, target);
        return true;
    }
    void Clear() override { ref_.reset(); }
    // This is the implementation's own type name, which may be mangled and differs between
    // compilers; it is not the name used in content.
    const char* TypeName() const override { return typeid(T).name(); }

private:
    static Ref<T> MakeRef(T* p, Object* fallbackOwner);
    Ref<T>& ref_;
};

// Chooses the owner stored beside the pointer. A T derived from Object needs none. For an
// interface, the cast finds the object that implements it, so a reference set through a game
// object is tied to the component and not to the whole game object. The fallback serves when there
// is no such cast or it finds nothing.
template <class T>
Ref<T> TypedRefSlot<T>::MakeRef(T* p, Object* fallbackOwner) {
    if constexpr (std::is_base_of_v<Object, T>) {
        (void)fallbackOwner;
        return Ref<T>(p);
    } else {
        Object* o = nullptr;
        if constexpr (std::is_polymorphic_v<T>) o = dynamic_cast<Object*>(p);
        return Ref<T>(p, o ? o : fallbackOwner);
    }
}

template <class T>
struct FieldTraits<Ref<T>> {
    static void Visit(FieldVisitor& v, const char* n, Ref<T>& r) {
        TypedRefSlot<T> slot(r);
        v.VisitRef(n, slot);
    }
};

template <class T>
class TypedAssetSlot final : public AssetSlot {
public:
    explicit TypedAssetSlot(std::shared_ptr<T>& p) : p_(p) {}
    std::shared_ptr<Asset> Get() const override { return p_; }
    bool Assign(std::shared_ptr<Asset> a) override {
        if (!a) {
            p_.reset();
            return true;
        }
        // The cast shares ownership with the asset passed in, so the field keeps the same instance
        // alive.
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) return false;
        p_ = std::move(t);
        return true;
    }
    const std::type_info& Type() const override { return typeid(T); }

private:
    std::shared_ptr<T>& p_;
};

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Visit(FieldVisitor& v, const char* n, std::shared_ptr<T>& p) {
        TypedAssetSlot<T> slot(p);
        v.VisitAsset(n, slot);
    }
};

template <class T>
class VectorSlot final : public ArraySlot {
public:
    explicit VectorSlot(std::vector<T>& v) : v_(v) {}
    std::size_t Size() const override { return v_.size(); }
    bool Resize(std::size_t n) override {
        // Growing adds value-initialized elements and shrinking drops the last ones. Either way,
        // references to elements taken earlier may no longer be valid.
        v_.resize(n);
        return true;
    }
    void VisitElement(FieldVisitor& v, std::size_t i) override {
        // std::vector<bool> packs its bits and hands out a proxy, which cannot bind to bool&. The
        // element is copied out, visited and stored back.
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v_[i];
            FieldTraits<bool>::Visit(v, nullptr, b);
            v_[i] = b;
        } else {
            // The null name marks the current element. An element that is itself a vector or
            // record goes through its own traits, so nesting works.
            FieldTraits<T>::Visit(v, nullptr, v_[i]);
        }
    }

private:
    std::vector<T>& v_;
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Visit(FieldVisitor& v, const char* n, std::vector<T>& x) {
        VectorSlot<T> slot(x);
        v.VisitArray(n, slot);
    }
};

template <class T, std::size_t N>
class FixedArraySlot final : public ArraySlot {
public:
    explicit FixedArraySlot(std::array<T, N>& a) : a_(a) {}
    std::size_t Size() const override { return N; }
    // Succeeds only for the size it already has: with N = 3, Resize(3) is true and Resize(2) is
    // false, and nothing changes in either case.
    bool Resize(std::size_t n) override { return n == N; }
    void VisitElement(FieldVisitor& v, std::size_t i) override { FieldTraits<T>::Visit(v, nullptr, a_[i]); }

private:
    std::array<T, N>& a_;
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Visit(FieldVisitor& v, const char* n, std::array<T, N>& x) {
        FixedArraySlot<T, N> slot(x);
        v.VisitArray(n, slot);
    }
};

template <class T>
class TypedStructSlot final : public StructSlot {
public:
    explicit TypedStructSlot(T& t) : t_(t) {}
    void VisitFields(FieldVisitor& v) override { t_.Fields(v); }

private:
    T& t_;
};

// Objects are excluded although components have Fields too: they are reached through Ref or
// shared_ptr fields, and one held by value does not match here.
template <class T>
requires HasFields<T> &&(!std::is_base_of_v<Object, T>)struct FieldTraits<T> {
    static void Visit(FieldVisitor& v, const char* n, T& x) {
        TypedStructSlot<T> slot(x);
        v.VisitStruct(n, slot);
    }
};

}  // namespace eng
