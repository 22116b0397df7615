/*
 * Runs the panel in which a room is decorated. InitData slides it in and fills the tabs, then
 * clicks the first one; a selected tab loads its category's variants for the current room into a
 * list of reused entries. Choosing an entry passes its variant to DollHouseController, which puts
 * it on the selected piece. OnClickDone sends the panel and camera back, lets the room go and
 * shows the caption a little later. Room and piece are read from the controller, so they must be
 * set before a tab is selected.
 */
#include "game/dollhouse/DollHouseScene.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/CameraController.h"
#include "game/core/Utils.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/ItemDollHouse.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/dollhouse/ItemPreview.h"
#include "game/dollhouse/RoomController.h"
#include "game/dollhouse/TabItem.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

eng::Button* ButtonOf(const eng::Ref<eng::GameObject>& ref) {
    eng::GameObject* go = ref.get();
    return go ? go->GetComponent<eng::Button>() : nullptr;
}

}  // namespace

void DollHouseScene::Fields(eng::FieldVisitor& v) {
    Scene::Fields(v);
    v("_previewContent", _previewContent);
    v("_templateItemPreview", _templateItemPreview);
    v("_listTab", _listTab);
    v("_btnPutDoll", _btnPutDoll);
    v("_btnDone", _btnDone);
}

void DollHouseScene::Awake() {
    // The listeners capture `this`, so their ids are kept for OnDestroy to remove them; a button
    // outliving the panel would otherwise call into a destroyed object.
    if (eng::Button* done = _btnDone.get()) doneListener_ = done->onClick().AddListener([this] { OnClickDone(); });
    if (eng::Button* put = ButtonOf(_btnPutDoll))
        putDollListener_ = put->onClick().AddListener([this] { OnClickPutDoll(); });
}

void DollHouseScene::OnDestroy() {
    if (eng::Button* done = _btnDone.get()) done->onClick().RemoveListener(doneListener_);
    if (eng::Button* put = ButtonOf(_btnPutDoll)) put->onClick().RemoveListener(putDollListener_);
    Scene::OnDestroy();
}

// The folder is CATALOG_PATH plus the catalog's asset name, lowercased and passed through
// Utils::FormatPath. It holds variants for several rooms, so those of other rooms are dropped; the
// rest keep the order LoadAll gave them.
std::vector<std::shared_ptr<ItemDollHouseSO>> DollHouseScene::LoadVariants(const CatalogSO& catalog, int room) {
    std::string name = catalog.AssetName();
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<std::shared_ptr<ItemDollHouseSO>> kept;
    for (std::shared_ptr<ItemDollHouseSO>& item :
         eng::Resources::LoadAll<ItemDollHouseSO>(std::string(CATALOG_PATH) + Utils::FormatPath(name))) {
        if (item->indexRoom() == room) kept.push_back(std::move(item));
    }
    return kept;
}

void DollHouseScene::InitData(const std::vector<std::shared_ptr<CatalogSO>>& list) {
    SetActivePutDoll(true);
    // A sinking move from an earlier Done may still be running and would pull against the rise, so
    // it is ended before the panel is put at its hidden height.
    eng::Tweening::Kill(transform());
    if (auto* rect = dynamic_cast<eng::RectTransform*>(transform())) rect->SetAnchoredPosition({0, PANEL_HIDDEN_Y});
    eng::TweenLocalMoveY(transform(), 0.0f, PANEL_MOVE_TIME);
    SetDataTab(list);
}

void DollHouseScene::SetDataTab(const std::vector<std::shared_ptr<CatalogSO>>& list) {
    _listCatalog = list;
    if (_listTab.size() < list.size()) {
        eng::Log::Error("TW Error: the doll-house panel has {} tabs for {} categories", _listTab.size(), list.size());
    }
    for (std::size_t i = 0; i < _listTab.size(); ++i) {
        TabItem* tab = _listTab[i].get();
        if (!tab) continue;
        // Spare tabs are hidden: with four tabs and three categories, the fourth goes off. With
        // more categories than tabs, the extra ones get no tab.
        tab->gameObject()->SetActive(i < list.size());
        if (i < list.size()) tab->InitTab(list[i]);
    }
    if (!_listTab.empty() && !list.empty()) {
        if (TabItem* first = _listTab.front().get()) first->OnClickTab();
    }
}

void DollHouseScene::OnSelectCatalog(TabItem* tab) {
    // Selecting the current tab again does nothing, even if the room has changed since.
    // ClearSelectedTab has to come first for the same tab to list another room's variants.
    if (!tab || tab == _selectedTab.get()) return;
    if (TabItem* old = _selectedTab.get()) old->SetSelected(false);
    _selectedTab = tab;

    // Entries are reused for the next category, so the old mark must go before the entry shows a
    // different variant.
    if (ItemPreview* chosen = _selectedPreview.get()) chosen->SelectPreview(false);
    _selectedPreview.reset();

    const DollHouseController* house = DollHouseController::Instance();
    const int room = house ? house->IndexRoomSelected : 0;
    _listItemData =
        tab->Catalog() ? LoadVariants(*tab->Catalog(), room) : std::vector<std::shared_ptr<ItemDollHouseSO>>();
    const RoomController* selectedRoom = house ? house->RoomSelected() : nullptr;
    const ItemDollHouse* piece = selectedRoom ? selectedRoom->ItemSelected.get() : nullptr;

    eng::ScrollRect* scroll = _previewContent.get();
    eng::RectTransform* content = scroll ? scroll->content() : nullptr;
    ItemPreview* temp = _templateItemPreview.get();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < _listItemData.size(); ++i) {
        // Entry i shows variant i. An existing entry is reused, and one is created only where the
        // list is too short or its entry is gone; in the latter case the new one takes the same
        // slot, so positions stay aligned.
        ItemPreview* entry = i < _listPreview.size() ? _listPreview[i].get() : nullptr;
        if (!entry) {
            if (!temp || !content) {
                eng::Log::Error("TW Error: the doll-house panel has no {}", temp ? "list content" : "entry template");
                break;
            }
            entry = eng::InstantiateT(temp, content);
            if (!entry) break;
            entry->gameObject()->SetName("ItemPreview" + std::to_string(i));
            if (i < _listPreview.size())
                _listPreview[i] = entry;
            else
                _listPreview.emplace_back(entry);
        }
        entry->gameObject()->SetActive(true);
        entry->transform()->SetLocalScale({1, 1, 1});
        entry->SetData(_listItemData[i], static_cast<int>(i));
        // Compares pointers, not ids: the entry is marked only if the piece holds the very object
        // that was loaded here.
        const bool chosen = piece && piece->ItemData() == _listItemData[i];
        entry->SelectPreview(chosen);
        if (chosen) _selectedPreview = entry;
        ++shown;
    }
    // Hides entries left from a longer category: after eight variants, a category of five hides 5
    // to 7. If the loop above broke off early, the entries it did not reach are hidden as well.
    for (std::size_t i = shown; i < _listPreview.size(); ++i) {
        if (ItemPreview* extra = _listPreview[i].get()) extra->gameObject()->SetActive(false);
    }
    if (scroll) scroll->SetNormalizedPosition({0, 1});
}

void DollHouseScene::SelectPreview(ItemPreview* preview) {
    if (!preview) return;
    // Choosing the marked entry again skips the unmarking but still applies its variant to the
    // piece once more.
    if (ItemPreview* old = _selectedPreview.get(); old && old != preview) old->SelectPreview(false);
    _selectedPreview = preview;
    preview->SelectPreview(true);
    if (DollHouseController* house = DollHouseController::Instance()) house->UpdateItem(preview->ItemSO());
}

void DollHouseScene::SetActivePutDoll(bool isActive) {
    if (eng::GameObject* put = _btnPutDoll.get()) put->SetActive(isActive);
}

void DollHouseScene::OnClickDone() {
    if (auto* ads = TallowindSDK::MediationManager::Instance()) ads->ShowInterstitials(false, nullptr, false);
    // Stays hidden until InitData shows it for the next room.
    SetActivePutDoll(false);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ActiveButtonClickDollHouse(true);

    eng::Tweening::Kill(transform());
    eng::TweenLocalMoveY(transform(), PANEL_HIDDEN_Y, PANEL_MOVE_TIME);
    const CameraController* cameras = CameraController::Instance();
    if (eng::Camera* cam = cameras ? cameras->Cam_DollHouse.get() : nullptr) {
        // Position and size are animated on two targets, the transform and the camera, so both are
        // cleared before the way back starts.
        eng::Tweening::Kill(cam->transform());
        eng::Tweening::Kill(cam);
        eng::TweenLocalMove(cam->transform(), CameraController::DOLL_HOUSE_CAM_POS, PANEL_MOVE_TIME);
        eng::TweenOrthoSize(cam, CameraController::DOLL_HOUSE_CAM_SIZE, PANEL_MOVE_TIME);
    }
    // The controller lets go of the room here, so a doll or variant chosen after this point has no
    // room to go to.
    if (DollHouseController* house = DollHouseController::Instance()) house->ResetDataRoom();
    // Ends a caption still waiting from an earlier Done, so that at most one is pending.
    StopEnableClickRoom();
    EnableClickRoom = StartRoutine(ShowCaptionLater());
}

void DollHouseScene::OnClickPutDoll() {
    TallowindSDK::SDKManager::AddTrackingEventOnce(TallowindSDK::SDKManager::Events::DOLLHOUSE_PLACE);
    if (DollHouseController* house = DollHouseController::Instance()) house->SetSpriteDollInRoom();
}

void DollHouseScene::StopEnableClickRoom() {
    StopRoutine(EnableClickRoom);
    EnableClickRoom = {};
}

eng::Routine DollHouseScene::ShowCaptionLater() {
    // The panel takes 1 second to sink, so the caption appears about halfway through.
    co_await eng::WaitForSeconds(CAPTION_DELAY);
    // The wait is over and the routine is about to finish, so the handle is cleared to leave
    // nothing for StopEnableClickRoom to stop.
    EnableClickRoom = {};
    UIManager* ui = UIManager::Instance();
    if (eng::GameObject* caption = ui ? ui->TxtTab() : nullptr) caption->SetActive(true);
}
