/*
 * Shows a slot's fields to a visitor; SetItem only swaps the reference and does nothing to either
 * item.
 */
#include "game/dressup/SlotData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/dressup/ItemWearable.h"

void SlotData::Fields(eng::FieldVisitor& v) {
    v("_slot", _slot);
    v("_item", _item);
    v("_defaultItem", _defaultItem);
    v("_baseIndex", _baseIndex);
}

void SlotData::SetItem(ItemWearable* item) { _item = item; }
