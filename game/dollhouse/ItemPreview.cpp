/*
 * Runs one entry of the variant list: its badges, its lock and what a click on it does. SetData
 * stores the variant and SetState derives _isLock from the lock kind and the saved unlocks.
 * OnClickItem then selects an unlocked entry, or takes a locked one through a rewarded
 * advertisement, the unlock popup or a coin purchase. Those paths end with the unlock saved, the
 * entry selected in the panel and the placement recorded by the controller.
 */
#include "game/dollhouse/ItemPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/shell/PriceTag.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"

#include <fmt/format.h>

namespace {

bool IsUnlockedSaved(const std::shared_ptr<ItemDollHouseSO>& item) {
    UserData* profile = UserData::Instance();
    return profile && profile->CheckUnlockData(item);
}

void SetShown(const eng::Ref<eng::GameObject>& ref, bool shown) {
    if (eng::GameObject* go = ref.get()) go->SetActive(shown);
}

}  // namespace

void ItemPreview::Fields(eng::FieldVisitor& v) {
    v("_imgPreview", _imgPreview);
    v("_icAds", _icAds);
    v("_icCoin", _icCoin);
    v("_icSelected", _icSelected);
}

void ItemPreview::Awake() {
    if (eng::Button* button = GetComponent<eng::Button>()) {
        // The returned id is kept because OnDestroy needs it to remove this listener, whose lambda
        // holds a raw `this`.
        clickListener_ = button->onClick().AddListener([this] { OnClickItem(); });
    }
}

void ItemPreview::OnDestroy() {
    if (eng::Button* button = GetComponent<eng::Button>()) button->onClick().RemoveListener(clickListener_);
}

void ItemPreview::SetData(std::shared_ptr<ItemDollHouseSO> itemSO, int id) {
    _itemSO = std::move(itemSO);
    _idSprite = id;
    if (eng::Image* image = _imgPreview.get()) {
        image->SetSprite(_itemSO ? _itemSO->preview() : nullptr);
        image->SetPreserveAspect(true);
    }
    SetState();
}

void ItemPreview::SetState() {
    // Both badges are cleared first, so an entry given a new variant does not keep the badge of
    // the previous one.
    SetShown(_icAds, false);
    SetShown(_icCoin, false);
    if (!_itemSO) {
        // An entry without a variant counts as locked, and OnClickItem returns early for it.
        _isLock = true;
        return;
    }
    const Configs::TYPE_LOCK lock = _itemSO->typeLock();
    // Kind NONE is open without consulting the profile. Any other kind is locked until the profile
    // lists the variant, and stays locked when there is no profile.
    _isLock = lock != Configs::TYPE_LOCK::NONE && !IsUnlockedSaved(_itemSO);
    if (!_isLock) return;
    if (lock == Configs::TYPE_LOCK::COIN) {
        SetShown(_icCoin, true);
        eng::GameObject* coin = _icCoin.get();
        if (PriceTag* tag = coin ? coin->GetComponentInChildren<PriceTag>() : nullptr) {
            tag->SetPrice(_itemSO->requireCoin());
        }
    } else {
        SetShown(_icAds, true);
    }
}

void ItemPreview::SelectPreview(bool isSelected) {
    _isSelected = isSelected;
    SetShown(_icSelected, isSelected);
    // A locked entry keeps its badge even when selected. Deselecting does not bring badges back;
    // SetState does that.
    if (isSelected && !_isLock) {
        SetShown(_icAds, false);
        SetShown(_icCoin, false);
    }
}

void ItemPreview::ResetItem() { SelectPreview(false); }

void ItemPreview::SaveDataItem() {
    DollHouseController* house = DollHouseController::Instance();
    if (!house || !_itemSO) return;
    house->RecordPlacement(_idSprite, _itemSO->indexRoom());
}

void ItemPreview::SelectAndRecord() {
    if (DollHouseScene* panel = GetComponentInParent<DollHouseScene>()) panel->SelectPreview(this);
    SaveDataItem();
}

void ItemPreview::SaveUnlock() {
    // The flag is cleared even without a profile, so the entry is then open for as long as
    // SetState is not run again.
    _isLock = false;
    if (UserData* profile = UserData::Instance()) {
        // The check loads this category's list, which the save writes back whole.
        if (!profile->CheckUnlockData(_itemSO)) profile->SaveUnlockData(_itemSO);
    }
}

void ItemPreview::Unlocked() {
    SaveUnlock();
    SelectAndRecord();
}

void ItemPreview::OnClickItem() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON);
    if (!_itemSO) return;
    if (!_isLock) {
        if (!_isSelected) SelectAndRecord();
        return;
    }
    if (IsUnlockedSaved(_itemSO)) {
        // Unlocked elsewhere since the list was built.
        _isLock = false;
        if (!_isSelected) SelectAndRecord();
        return;
    }
    // The callbacks below may run after this entry is destroyed, so they hold a Ref and test it
    // instead of capturing `this`.
    eng::Ref<ItemPreview> self(this);
    if (_itemSO->typeLock() == Configs::TYPE_LOCK::ADS) {
        auto* ads = TallowindSDK::MediationManager::Instance();
        if (!ads) {
            eng::Log::Error("TW Error: MediationManager is null; doll-house item {} stays locked", _itemSO->itemID());
            return;
        }
        ads->ShowRewarded([self](bool isSuccess) {
            // _isLock is tested again because the entry may have been unlocked while the
            // advertisement was showing.
            if (ItemPreview* entry = self.get(); entry && isSuccess && entry->_isLock) entry->Unlocked();
        });
        return;
    }
    const int price = _itemSO->requireCoin();
    // A balance equal to the price is enough: at a price of 500, 499 coins open the popup, while
    // 500 buy the variant and leave 0.
    if (UserData::Coin() < price) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowUnlockView(_itemSO->preview(), [self] {
                if (ItemPreview* entry = self.get(); entry && entry->_isLock) entry->Unlocked();
            });
        }
        return;
    }
    TallowindSDK::SDKManager::AddTrackingEventOnce(fmt::format("DollHouse_buy_{}", _itemSO->indexRoom()));
    // The lock is cleared before the selection, since SelectPreview hides the price badge only on
    // an unlocked entry.
    SaveUnlock();
    if (DollHouseScene* panel = GetComponentInParent<DollHouseScene>()) panel->SelectPreview(this);
    UserData::Coin(UserData::Coin() - price);
    if (UIManager* ui = UIManager::Instance()) ui->UpdateCoin();
    SaveDataItem();
}
