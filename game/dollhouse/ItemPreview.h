#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

#include <memory>

namespace eng {
class GameObject;
class Image;
}  // namespace eng
class ItemDollHouseSO;

// One variant in the doll-house panel's list: its picture, the advertisement or price badge
// while it is locked, and the chosen mark.
// Content: "_imgPreview", "_icAds", "_icCoin" (carries a PriceTag), "_icSelected"; the object's
// own Button is its touch area.
class ItemPreview : public eng::Behaviour {
    ENG_TYPE(ItemPreview)
public:
    void Fields(eng::FieldVisitor& v) override;

    void SetData(std::shared_ptr<ItemDollHouseSO> itemSO, int id);
    // Badges and lock from the variant's lock kind and the saved unlocks.
    void SetState();
    void SelectPreview(bool isSelected);
    void ResetItem();
    // Records the variant as the selected piece's look.
    void SaveDataItem();
    virtual void OnClickItem();

    const std::shared_ptr<ItemDollHouseSO>& ItemSO() const { return _itemSO; }
    bool IsSelected() const { return _isSelected; }
    bool IsLock() const { return _isLock; }
    int IdSprite() const { return _idSprite; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The entry is unlocked and its id saved.
    void SaveUnlock();
    // The entry was paid for: unlocked, saved, selected and recorded.
    void Unlocked();
    void SelectAndRecord();

    eng::Ref<eng::Image> _imgPreview;
    eng::Ref<eng::GameObject> _icAds;
    eng::Ref<eng::GameObject> _icCoin;
    std::shared_ptr<ItemDollHouseSO> _itemSO;
    eng::Ref<eng::GameObject> _icSelected;
    bool _isSelected = false;
    bool _isLock = false;
    int _idSprite = 0;
    int clickListener_ = 0;
};
