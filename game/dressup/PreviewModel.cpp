/*
 * Finds the anchor of an item's slot, clears old previews from it and hangs a new sprite object
 * there that copies the item's picture and sorting.
 */
#include "game/dressup/PreviewModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/dressup/ItemWearable.h"

void PreviewModel::ShowPreview(const ItemWearable* item) {
    if (!item) return;
    const int slot = static_cast<int>(item->SlotID());
    eng::Transform* anchor =
        slot >= 0 && slot < static_cast<int>(_slotsData.size()) ? _slotsData[slot].Slot() : nullptr;
    // Reached both for a slot id outside the list and for a slot without an anchor.
    if (!anchor) {
        eng::Log::Error("TW Error: PreviewModel has no anchor for the slot of {}", item->gameObject()->name());
        return;
    }
    // Runs backwards so that removing a child cannot shift those still to be visited.
    for (int i = anchor->childCount() - 1; i >= 0; --i) {
        eng::GameObject* child = anchor->GetChild(i)->gameObject();
        if (child->name() == PREVIEW_NAME) eng::Destroy(child);
    }
    const eng::SpriteRenderer* source = item->Renderer();
    eng::GameObject* preview = eng::GameObject::Create(PREVIEW_NAME, anchor);
    preview->SetLayer(anchor->gameObject()->layer());
    auto* renderer = preview->AddComponent<eng::SpriteRenderer>();
    // An item without a renderer still gets a preview object, only with no picture.
    if (source) {
        renderer->SetSprite(source->sprite());
        renderer->SetSortingLayerName(source->sortingLayerName());
        renderer->SetSortingOrder(source->sortingOrder());
    }
}
