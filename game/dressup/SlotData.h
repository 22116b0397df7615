#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class ItemWearable;

// One slot of a doll: its anchor, what is worn there now, what shows while nothing is worn, and
// the slot's base drawing order.
struct SlotData {
    void Fields(eng::FieldVisitor& v);

    eng::Transform* Slot() const { return _slot.get(); }
    ItemWearable* Item() const { return _item.get(); }
    eng::GameObject* DefaultItem() const { return _defaultItem.get(); }
    int BaseIndex() const { return _baseIndex; }
    void SetItem(ItemWearable* item);

    eng::Ref<eng::Transform> _slot;
    eng::Ref<ItemWearable> _item;
    eng::Ref<eng::GameObject> _defaultItem;
    int _baseIndex = 0;
};
