#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng
class CatalogSO;
class ItemDollHouseSO;

// A furniture piece of a room. It shows one of its variants and, while its room is being
// decorated, takes touches (released on the piece) that select it.
// Content: "_id" (its place in the room's list), "_catalog", "_indexRooom", "_anim" (the
// selection pulse, disabled when still), "_spriteRenderer", "_listItemDollHouseSO" (its variants,
// in the panel's order for its room and category), "_itemData" (the variant shown at first).
class ItemDollHouse : public eng::Behaviour {
    ENG_TYPE(ItemDollHouse)
public:
    void Fields(eng::FieldVisitor& v) override;

    // Shows variant `indexSprite` of the list; false when there is no such variant.
    bool SetData(int indexSprite);
    void SetActiveAnim(bool isActive);
    void UpdateItem(const std::shared_ptr<ItemDollHouseSO>& item);
    // A touch released on the piece.
    void OnClickItem();

    int Id() const { return _id; }
    const std::shared_ptr<CatalogSO>& Catalog() const { return _catalog; }
    int IndexRoom() const { return _indexRooom; }
    const std::shared_ptr<ItemDollHouseSO>& ItemData() const { return _itemData; }
    const std::vector<std::shared_ptr<ItemDollHouseSO>>& ListItemDollHouseSO() const { return _listItemDollHouseSO; }
    bool IsLock() const { return isLock; }
    void IsLock(bool value);
    bool IsPulsing() const;
    eng::SpriteRenderer* Renderer() const { return _spriteRenderer.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::shared_ptr<ItemDollHouseSO>& item);

    int _id = 0;
    std::shared_ptr<CatalogSO> _catalog;
    int _indexRooom = 0;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    std::vector<std::shared_ptr<ItemDollHouseSO>> _listItemDollHouseSO;
    std::shared_ptr<ItemDollHouseSO> _itemData;
    bool isLock = true;
    // The frame the piece was last unlocked: the tap that opened its room is not also for it.
    long long unlockedFrame_ = -1;
};
