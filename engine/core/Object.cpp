/*
 * Backs weak handles with a table of slots, each pairing an object pointer with a generation.
 * Construction takes a slot, MarkDestroyed empties it early, and the destructor returns the index
 * for reuse.
 */
#include "engine/core/Object.h"

namespace eng {

namespace detail {

std::pair<std::uint32_t, std::uint32_t> ObjectTable::Register(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::Invalidate(std::uint32_t index) {
    if (index == 0 || index >= slots_.size() || !slots_[index].object) return;
    slots_[index].object = nullptr;
    // Skips 0 on wrap-around, so a default handle's generation 0 matches no slot.
    if (++slots_[index].generation == 0) slots_[index].generation = 1;
}

void ObjectTable::Release(std::uint32_t index) {
    if (index == 0 || index >= slots_.size()) return;
    // Does nothing if MarkDestroyed already emptied the slot; otherwise the generation must move
    // before the index is reused, or old handles would reach the next object.
    Invalidate(index);
    free_.push_back(index);
}

std::size_t ObjectTable::LiveCount() {
    std::size_t n = 0;
    for (const ObjectSlot& s : slots_) n += s.object != nullptr;
    return n;
}

}  // namespace detail

Object::Object() {
    auto [index, generation] = detail::ObjectTable::Register(this);
    slotIndex_ = index;
    slotGeneration_ = generation;
}

Object::~Object() { detail::ObjectTable::Release(slotIndex_); }

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    detail::ObjectTable::Invalidate(slotIndex_);
}

}  // namespace eng
