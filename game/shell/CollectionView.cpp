#include "game/shell/CollectionView.h"

#include <utility>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/UserData.h"
#include "game/shell/CollectionDataSO.h"
#include "game/shell/ItemCollection.h"
#include "game/shell/UIManager.h"
#include "sdk/SDKManager.h"

#include <algorithm>
#include <string>

void CollectionView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_scrollRect", _scrollRect);
    v("_tempItem", _tempItem);
}

void CollectionView::Awake() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        closeListener_ = button->onClick().AddListener([this] { OnClickHide(false); });
    }
}

void CollectionView::OnDestroy() {
    eng::GameObject* close = BtnClose();
    if (eng::Button* button = close ? close->GetComponent<eng::Button>() : nullptr) {
        button->onClick().RemoveListener(closeListener_);
    }
}

void CollectionView::OnEnable() {
    Popup::OnEnable();
    // Entries are built once and kept for later openings; each rechecks its own lock when it is
    // enabled.
    if (!_isInit) BuildList();
}

void CollectionView::BuildList() {
    _listSelected.clear();
    _isInit = true;
    const std::vector<std::shared_ptr<CollectionDataSO>>& collections = CollectionDataSO::CollectionData();
    ItemCollection* temp = _tempItem.get();
    eng::ScrollRect* scroll = _scrollRect.get();
    eng::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!temp || !content) {
        eng::Log::Error("TW Error: CollectionView has no {}; the list stays empty",
                        temp ? "list content" : "entry template");
    } else {
        for (int i = 0; i < static_cast<int>(collections.size()); ++i) {
            if (collections[i] && collections[i]->Index() != i) {
                eng::Log::Error("TW Error: collection {} in the list says it is number {}", i, collections[i]->Index());
            }
            ItemCollection* item = eng::InstantiateT(temp, content);
            if (!item) continue;
            item->gameObject()->SetName("Collection" + std::to_string(i));
            item->gameObject()->SetActive(true);
            item->InitItem(collections[i]);
            item->SelectItem(false);
            listItem_.emplace_back(item);
        }
    }

    // The saved places come back in their own order, so the oldest choice stays the first to go.
    for (int k = 0; k < CollectionDataSO::MAX_SELECTED; ++k) {
        const int saved = UserData::GetCollectionData(k);
        if (saved < 0) continue;
        ItemCollection* item = saved < static_cast<int>(listItem_.size()) ? listItem_[saved].get() : nullptr;
        if (!item) {
            eng::Log::Error("TW Error: saved collection {} in place {} does not exist; the place is freed", saved, k);
            continue;
        }
        if (item->IsSelected()) continue;  // named twice
        if (!item->IsUnlocked()) {
            eng::Log::Error("TW Error: saved collection {} in place {} is locked; the place is freed", saved, k);
            continue;
        }
        OnSelectItem(item, false);
    }
    SaveChoices();
    TallowindSDK::SDKManager::AddTrackingEventOnce(TallowindSDK::SDKManager::Events::COLLECTION_CHECK);
}

void CollectionView::OnSelectItem(ItemCollection* item, bool isUpdated) {
    if (!item) return;
    auto chosen = std::find_if(_listSelected.begin(), _listSelected.end(),
                               [item](const eng::Ref<ItemCollection>& r) { return r.get() == item; });
    if (chosen != _listSelected.end()) {
        item->SelectItem(false);
        _listSelected.erase(chosen);
    } else {
        _listSelected.emplace_back(item);
        // The new entry is added before the oldest goes: with A, B, C chosen, picking D makes
        // four, A is unmarked and erased, and B, C, D remain.
        if (static_cast<int>(_listSelected.size()) > CollectionDataSO::MAX_SELECTED) {
            if (ItemCollection* oldest = _listSelected.front().get()) oldest->SelectItem(false);
            _listSelected.erase(_listSelected.begin());
        }
        if (static_cast<int>(_listSelected.size()) == CollectionDataSO::MAX_SELECTED) {
            TallowindSDK::SDKManager::AddTrackingEventOnce(TallowindSDK::SDKManager::Events::COLLECTION_KNOW);
        }
        item->SelectItem(true);
    }
    if (isUpdated) SaveChoices();
}

// Writes every place, not just the filled ones, so a vacated place is reset to -1. Unchoosing the
// first of three moves the other two up to pages 1 and 2.
void CollectionView::SaveChoices() {
    for (int k = 0; k < CollectionDataSO::MAX_SELECTED; ++k) {
        ItemCollection* item = k < static_cast<int>(_listSelected.size()) ? _listSelected[k].get() : nullptr;
        if (item && item->Data()) {
            UserData::SetCollectionData(k, item->Data()->Index());
            item->UpdatePage(k + 1);
        } else {
            UserData::SetCollectionData(k, -1);
        }
    }
}

void CollectionView::OnShow() {
    Popup::OnShow();
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
    }
    UserData::IsNotifyNewCollection(false);
}

void CollectionView::OnClickHide(bool isFade) {
    if (!IsAllowClick()) return;
    Popup::OnClickHide(isFade);
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(true);
        ui->EnableCollection(true);
    }
    if (auto closed = std::exchange(onClosed_, nullptr)) closed();
}
