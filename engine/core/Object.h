#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Object;

namespace detail {

// Every live object owns a slot; a destroyed object's slot changes generation at once, so every
// handle to it reads empty from then on, while its memory lives until the end of the frame.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

class ObjectTable {
public:
    static std::pair<std::uint32_t, std::uint32_t> Register(Object* object);
    static void Invalidate(std::uint32_t index);
    static void Release(std::uint32_t index);
    static Object* Lookup(std::uint32_t index, std::uint32_t generation) {
        return index < slots_.size() && slots_[index].generation == generation ? slots_[index].object : nullptr;
    }
    static std::size_t LiveCount();

private:
    static inline std::vector<ObjectSlot> slots_{ObjectSlot{}};  // slot 0 is never used
    static inline std::vector<std::uint32_t> free_;
};

}  // namespace detail

// Base of everything that can be destroyed: game objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Unique among live objects; stable for the object's life.
    std::uint64_t GetInstanceID() const { return (static_cast<std::uint64_t>(slotIndex_) << 32) | slotGeneration_; }
    bool IsDestroyed() const { return destroyed_; }

    std::uint32_t slotIndex() const { return slotIndex_; }
    std::uint32_t slotGeneration() const { return slotGeneration_; }

protected:
    // Marks the object destroyed: handles read empty from now on.
    void MarkDestroyed();

private:
    std::string name_;
    std::uint32_t slotIndex_ = 0;
    std::uint32_t slotGeneration_ = 0;
    bool destroyed_ = false;
};

// A weak handle to an object (or to an interface of one). Reads empty once the target is
// destroyed. Cheap to copy and to test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U> Ref(U* p) {
        if (p && !p->IsDestroyed()) {
            index_ = p->slotIndex();
            generation_ = p->slotGeneration();
            ptr_ = p;
        }
    }
    // For interfaces that are not objects themselves: the owner decides the lifetime.
    Ref(T* p, const Object* owner) {
        if (p && owner && !owner->IsDestroyed()) {
            index_ = owner->slotIndex();
            generation_ = owner->slotGeneration();
            ptr_ = p;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), index_(other.index_), generation_(other.generation_) {}

    T* get() const { return detail::ObjectTable::Lookup(index_, generation_) ? ptr_ : nullptr; }
    Object* owner() const { return detail::ObjectTable::Lookup(index_, generation_); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // Cast to a related type; empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        T* p = get();
        if (!p) return {};
        U* u = dynamic_cast<U*>(p);
        if (!u) return {};
        Ref<U> r;
        r.ptr_ = u;
        r.index_ = index_;
        r.generation_ = generation_;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// True when p is non-null and not destroyed.
inline bool IsAlive(const Object* p) { return p && !p->IsDestroyed(); }

}  // namespace eng
