/*
 * Takes one room from its locked cover to being decorated. Start gives the canvas its camera,
 * locks the pieces and writes the caption. A click on the room's button makes it the controller's
 * selected room, unlocks its pieces, sends the camera to the room's stop and fills the panel with
 * the room's categories. The active flag of the mask object doubles as the lock state, and
 * unlockRoutine_ marks an unlock animation that is still under way.
 */
#include "game/dollhouse/RoomController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/core/LanguageEvent.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouse.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "sdk/SDKManager.h"

#include <fmt/format.h>

#include <algorithm>

void RoomController::Fields(eng::FieldVisitor& v) {
    v("_indexRoom", _indexRoom);
    v("_openLevel", _openLevel);
    v("_listCatalogInRoom", _listCatalogInRoom);
    v("_listItem", _listItem);
    v("_spriteDoll", _spriteDoll);
    v("_icLock", _icLock);
    v("_mask", _mask);
    v("_text", _text);
    v("_anim", _anim);
    v("_canvas", _canvas);
    v("_button", _button);
    v("_dollBox", _dollBox);
}

void RoomController::Awake() {
    if (eng::Button* button = _button.get()) clickListener_ = button->onClick().AddListener([this] { OnCLickRoom(); });
    if (LanguageEvent::instance()) {
        LanguageEvent::StartListening<&RoomController::ChangeLanguage>(Localization::CHANGE_LANG, this);
        // Remembers that the subscription was made, so OnDestroy unsubscribes only in that case.
        listening_ = true;
    }
}

void RoomController::OnDestroy() {
    if (eng::Button* button = _button.get()) button->onClick().RemoveListener(clickListener_);
    if (listening_) LanguageEvent::StopListening<&RoomController::ChangeLanguage>(Localization::CHANGE_LANG, this);
}

void RoomController::Start() {
    SetCanvasCamera();
    LockItemInRoom(true);
    ChangeLanguage();
}

void RoomController::OnDisable() {
    // Routines stop with the component; the lock goes at the next visit instead.
    unlockRoutine_ = {};
}

void RoomController::ChangeLanguage() {
    eng::Text* text = _text.get();
    const Localization* localization = Localization::Instance();
    if (!text || !localization) return;
    const std::string pattern = localization->GetStr(CAPTION_LABEL);
    try {
        // The pattern comes from the localization data, so it is checked at run time. "Opens at
        // level {0}" with _openLevel 5 gives "Opens at level 5"; a malformed pattern throws, and
        // the bare number is shown instead.
        text->SetText(fmt::format(fmt::runtime(pattern), _openLevel));
    } catch (const fmt::format_error&) {
        eng::Log::Error("TW Error: the locked-room caption '{}' is not a level pattern", pattern);
        text->SetText(std::to_string(_openLevel));
    }
    text->SetFont(localization->GetFont());
}

ItemDollHouse* RoomController::Item(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= _listItem.size()) return nullptr;
    return _listItem[static_cast<std::size_t>(id)].get();
}

const std::shared_ptr<eng::Sprite>& RoomController::SpriteDoll() const {
    // The method returns a reference, so the case without a renderer needs an empty pointer that
    // outlives the call.
    static const std::shared_ptr<eng::Sprite> none;
    const eng::SpriteRenderer* renderer = _spriteDoll.get();
    return renderer ? renderer->sprite() : none;
}

bool RoomController::IsLocked() const {
    const eng::GameObject* mask = _mask.get();
    // A room without a mask object counts as open.
    return mask && mask->activeSelf();
}

void RoomController::OnCLickRoom() {
    DollHouseController* house = DollHouseController::Instance();
    UIManager* ui = UIManager::Instance();
    // isClickRoom is cleared further down, so a second tap during the zoom ends here.
    if (!house || !ui || !house->isClickRoom || !ui->Interacable) return;

    TallowindSDK::SDKManager::AddTrackingEventOnce(fmt::format("Dollhouse_room_{}", _indexRoom));

    if (!ui->DollHouseScene) ui->ShowDollHouseScene();
    // Fetched after the show call, which may have just created the panel. It can still be null,
    // hence the tests below.
    DollHouseScene* panel = ui->DollHouseScene.get();
    house->ActiveTut(false);
    if (panel) {
        panel->ClearSelectedTab();
        panel->StopEnableClickRoom();
    }
    if (eng::GameObject* caption = ui->TxtTab()) caption->SetActive(false);
    ui->ActiveButtonClickDollHouse(false);

    house->RoomSelected(this);
    house->IndexRoomSelected = _indexRoom;
    // The pieces note the current frame as they unlock, so the release that opened the room does
    // not also select one of them.
    LockItemInRoom(false);
    house->isClickRoom = false;

    const CameraController* cameras = CameraController::Instance();
    eng::Camera* cam = cameras ? cameras->Cam_DollHouse.get() : nullptr;
    const std::vector<DataMoveCamera>& stops = house->ListDataMoveCamera;
    // The stop is found by its IndexRoom field, so the order of the controller's list does not
    // matter.
    const auto stop =
        std::find_if(stops.begin(), stops.end(), [this](const DataMoveCamera& d) { return d.IndexRoom == _indexRoom; });
    if (cam && stop != stops.end()) {
        // Tweens still running on the camera or its transform would compete with the new ones. The
        // zoom and the move share one duration and so end together.
        eng::Tweening::Kill(cam->transform());
        eng::Tweening::Kill(cam);
        eng::TweenOrthoSize(cam, stop->FOV, DollHouseController::ROOM_MOVE_TIME);
        eng::TweenLocalMove(cam->transform(), stop->PosMoveCamera, DollHouseController::ROOM_MOVE_TIME);
    } else {
        // A missing camera or stop costs only the zoom; the panel is still filled below.
        eng::Log::Error("TW Error: doll-house room {} has no {}", _indexRoom, cam ? "camera stop" : "camera");
    }

    if (panel) panel->InitData(_listCatalogInRoom);
    if (eng::Button* back = ui->BtnBack()) back->gameObject()->SetActive(false);
    ui->SetCameraForPopup();
}

void RoomController::LockItemInRoom(bool isLock) {
    for (const eng::Ref<ItemDollHouse>& item : _listItem) {
        if (ItemDollHouse* piece = item.get()) piece->IsLock(isLock);
    }
}

void RoomController::SetSpriteDoll(std::shared_ptr<eng::Sprite> sprite) {
    eng::SpriteRenderer* renderer = _spriteDoll.get();
    if (!renderer) {
        eng::Log::Error("TW Error: doll-house room {} has no place for a photograph", _indexRoom);
        return;
    }
    // Read now because `sprite` is moved from before the flag is used.
    const bool shown = sprite != nullptr;
    if (sprite) {
        // Photographs come in the capture's size; each fits the room's frame.
        const eng::Vector2 size = sprite->size();
        // The smaller ratio keeps the proportions and fits both sides. In a 4 by 5 box, an 8 by 20
        // photograph gets min(0.5, 0.25) = 0.25 and shows as 2 by 5. A size of zero falls back to
        // scale 1, which avoids dividing by it.
        const float scale = size.x > 0 && size.y > 0 ? std::min(_dollBox.x / size.x, _dollBox.y / size.y) : 1.0f;
        renderer->transform()->SetLocalScale({scale, scale, 1});
    }
    renderer->SetSprite(std::move(sprite));
    renderer->gameObject()->SetActive(shown);
}

void RoomController::ActiveIcLock(bool isActive) {
    for (const eng::Ref<eng::GameObject>* part : {&_icLock, &_mask}) {
        if (eng::GameObject* go = part->get()) go->SetActive(isActive);
    }
    if (eng::Text* text = _text.get()) text->gameObject()->SetActive(isActive);
}

void RoomController::ActiveAnimUnLock() {
    // An open room has nothing left to unlock; one under way plays once.
    if (!IsLocked() || unlockRoutine_) return;
    if (eng::Animator* anim = _anim.get()) {
        anim->gameObject()->SetActive(true);
        anim->Rebind();
        anim->SetEnabled(true);
    }
    // The handle is what bars a second start: the mask stays active during the wait, so IsLocked
    // alone would let one through.
    unlockRoutine_ = StartRoutine(UnlockLater());
}

eng::Routine RoomController::UnlockLater() {
    co_await eng::WaitForSeconds(UNLOCK_ANIM_TIME);
    unlockRoutine_ = {};
    // Hiding the mask is also what makes IsLocked return false from here on.
    ActiveIcLock(false);
    if (eng::Animator* anim = _anim.get()) anim->SetEnabled(false);
}

void RoomController::SetCanvasCamera() {
    eng::Canvas* canvas = _canvas.get();
    const CameraController* cameras = CameraController::Instance();
    // If the canvas, the controller or the camera is absent, the canvas keeps the camera it had.
    if (canvas && cameras && cameras->Cam_DollHouse) canvas->SetWorldCamera(cameras->Cam_DollHouse.get());
}
