/*
 * Shows one furniture piece and turns a touch released on it into a selection. Start and
 * UpdateItem both draw through Show, while Update polls the input and casts a ray through the
 * doll-house camera to learn whether this piece was hit. A hit goes to OnClickItem, which informs
 * the controller and then clicks the panel tab of the piece's category. The isLock flag, switched
 * by the room, decides whether Update listens at all.
 */
#include "game/dollhouse/ItemDollHouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CameraController.h"
#include "game/core/Utils.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/dollhouse/RoomController.h"
#include "game/dollhouse/TabItem.h"
#include "game/shell/UIManager.h"

void ItemDollHouse::Fields(eng::FieldVisitor& v) {
    v("_id", _id);
    v("_catalog", _catalog);
    v("_indexRooom", _indexRooom);
    v("_anim", _anim);
    v("_spriteRenderer", _spriteRenderer);
    v("_listItemDollHouseSO", _listItemDollHouseSO);
    v("_itemData", _itemData);
}

void ItemDollHouse::Start() {
    if (_itemData) Show(_itemData);
}

bool ItemDollHouse::SetData(int indexSprite) {
    // With three variants, 0 to 2 are accepted, while -1 and 3 return false and leave the piece as
    // it was.
    if (indexSprite < 0 || static_cast<std::size_t>(indexSprite) >= _listItemDollHouseSO.size()) return false;
    const std::shared_ptr<ItemDollHouseSO>& item = _listItemDollHouseSO[static_cast<std::size_t>(indexSprite)];
    if (!item) return false;
    UpdateItem(item);
    return true;
}

void ItemDollHouse::UpdateItem(const std::shared_ptr<ItemDollHouseSO>& item) {
    if (!item) return;
    _itemData = item;
    // The category follows the variant, because OnClickItem looks for its tab through _catalog.
    _catalog = item->catalogSO();
    Show(item);
}

void ItemDollHouse::Show(const std::shared_ptr<ItemDollHouseSO>& item) {
    if (eng::SpriteRenderer* renderer = _spriteRenderer.get()) renderer->SetSprite(item->preview());
}

void ItemDollHouse::SetActiveAnim(bool isActive) {
    eng::Animator* anim = _anim.get();
    if (!anim) return;
    anim->Rebind();
    anim->SetEnabled(isActive);
}

bool ItemDollHouse::IsPulsing() const {
    const eng::Animator* anim = _anim.get();
    return anim && anim->enabled();
}

void ItemDollHouse::IsLock(bool value) {
    // Only the change from locked to unlocked stamps the frame. If a room opens in frame 500,
    // Update ignores the release seen in 500 and accepts one from 501 on; unlocking again does not
    // move the stamp.
    if (isLock && !value) unlockedFrame_ = static_cast<long long>(eng::Time::frameCount());
    isLock = value;
}

void ItemDollHouse::Update() {
    if (!eng::Input::GetMouseButtonUp(0) || isLock) return;
    if (unlockedFrame_ == static_cast<long long>(eng::Time::frameCount())) return;
    const UIManager* ui = UIManager::Instance();
    if ((ui && ui->IsShowPopup) || Utils::IsOverUI()) return;
    const CameraController* cameras = CameraController::Instance();
    const eng::Camera* cam = cameras ? cameras->Cam_DollHouse.get() : nullptr;
    if (!cam) return;
    eng::RaycastHit hit;
    // The mask limits the ray to the doll-house layer. Each unlocked piece casts its own ray, so
    // the comparison with gameObject() keeps the others from reacting to the same touch.
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()), hit, eng::Physics::kInfinity,
                               1 << DollHouseController::LAYER_DOLL_HOUSE) ||
        hit.gameObject != gameObject()) {
        return;
    }
    OnClickItem();
}

void ItemDollHouse::OnClickItem() {
    DollHouseController* house = DollHouseController::Instance();
    UIManager* ui = UIManager::Instance();
    if (!house || !ui) return;
    house->CheckSetAnimItem(this, _indexRooom);
    ui->SetCameraForPopup();
    house->RoomSelected(house->Room(_indexRooom));
    DollHouseScene* panel = ui->DollHouseScene.get();
    if (!panel) return;
    for (const eng::Ref<TabItem>& ref : panel->ListTab()) {
        TabItem* tab = ref.get();
        // Categories are matched by asset name, not by pointer, and tabs inactive in the hierarchy
        // are skipped.
        if (tab && tab->gameObject()->activeInHierarchy() && tab->Catalog() && _catalog &&
            tab->Catalog()->AssetName() == _catalog->AssetName()) {
            tab->OnClickTab();
        }
    }
}
