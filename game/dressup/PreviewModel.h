#pragma once

#include "engine/core/FieldVisitor.h"
#include "game/core/Singleton.h"
#include "game/dressup/SlotData.h"

#include <vector>

class ItemWearable;

// A wardrobe authoring aid: a doll's slot anchors (`_slotsData`, one per SLOT_ID) on which an
// item previews itself (ItemWearable::PreviewItem), so an author sees where a new item sits.
class PreviewModel : public Singleton<PreviewModel> {
    ENG_TYPE(PreviewModel)
public:
    static constexpr const char* PREVIEW_NAME = "Preview";

    void Fields(eng::FieldVisitor& v) override { v("_slotsData", _slotsData); }

    // Shows the item's picture on its slot's anchor, in place of the previous preview there.
    void ShowPreview(const ItemWearable* item);

    const std::vector<SlotData>& SlotsData() const { return _slotsData; }

private:
    std::vector<SlotData> _slotsData;
};
