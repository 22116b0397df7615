/*
 * Takes the home screen from the diary to the doll house and back. Enter switches flags and
 * buttons, fills the house from the stored rooms and dolls, and starts a camera move whose arrival
 * unlocks the room and gives input back; Leave restores flags and buttons and sends the camera to
 * the daily book. UIManager's Interacable serves as the lock between them: Enter holds it false
 * during its move, and both functions return at once while it is false.
 */
#include "game/shell/DollHouseEntry.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/RoomController.h"
#include "game/shell/HomeButtons.h"
#include "game/shell/HomeScreenShared.h"
#include "game/shell/UIManager.h"
#include "sdk/TW_Data.h"

using shell::SetShown;
using shell::ShowHomeMrec;
using shell::TrackOnce;
using TallowindSDK::TW_Data;

namespace doll_house_entry {

void Enter(UIManager& ui, HomeButtons& buttons) {
    DollHouseController* house = DollHouseController::Instance();
    CameraController* cameras = CameraController::Instance();
    GameManager* boot = GameManager::Instance();
    if (shell::InBattleScene() || !house || !cameras || !boot || !ui.Interacable) return;

    TrackOnce(UIManager::KEY_DOLLHOUSE_TAP);
    boot->IsShowDollHouse = true;
    ui.EnableDailyReward(false);
    ui.EnableHalloween(false);
    boot->IsShowMrec = false;
    ShowHomeMrec(false);

    ui.ActiveButtonClickDollHouse(true);

    house->UnlockIndexRoom(UserData::IndexUnlockRoom());
    SetNextLevelOpenRoom();
    SetDataDollInRoom();

    cameras->RememberDiaryView();
    eng::Camera* main = cameras->MainCam();
    // Without a main camera the controller's own transform is moved, so the arrival step that
    // gives input back still has a tween to follow.
    eng::Transform* camTransform = main ? main->transform() : cameras->transform();
    // A tween still running on this transform would pull against the new one.
    eng::Tweening::Kill(camTransform);
    ui.Interacable = false;
    // The move may outlast the UIManager, so the completion holds a Ref and looks the house up
    // afresh instead of keeping the pointers used here.
    eng::Ref<UIManager> self(&ui);
    eng::TweenMove(camTransform, UIManager::DOLL_HOUSE_CAM_POS, UIManager::DOLL_HOUSE_MOVE_TIME).OnComplete([self] {
        UIManager* u = self.get();
        if (!u) return;
        DollHouseController* arrived = DollHouseController::Instance();
        // The key is set to 1 at the first arrival, so later visits skip the tutorial.
        if (eng::Prefs::GetInt(UIManager::KEY_CLICK_DOLL_HOUSE, 0) != 1) {
            if (arrived) arrived->ActiveTut(true);
            eng::Prefs::SetInt(UIManager::KEY_CLICK_DOLL_HOUSE, 1);
        }
        u->Interacable = true;
        if (arrived) arrived->UnlockRoom();
        SetShown(u->TxtTab(), true);
    });

    buttons.ActiveButtonWhenBuildHome(false);
    house->InitData();
    boot->ActiveNotiDollHouse(false);
}

void Leave(UIManager& ui, HomeButtons& buttons) {
    if (!ui.Interacable) return;
    GameManager* boot = GameManager::Instance();
    if (boot) {
        boot->IsShowMrec = true;
        boot->IsShowDollHouse = false;
    }
    buttons.ShowDailyEntries(true);
    SetShown(ui.TxtTab(), false);
    SetShown(ui.CoinPanel(), true);
    if (CameraController* cameras = CameraController::Instance()) cameras->MoveToDailyBook();
    buttons.ActiveButtonWhenBuildHome(true);
    buttons.EnableHalloween(true);
}

void SetNextLevelOpenRoom() {
    const DollHouseController* house = DollHouseController::Instance();
    if (!house) return;
    const int next = UserData::IndexUnlockRoom() + 1;
    // The last room is MAX_ROOM - 1. Once it is unlocked, next equals MAX_ROOM and the stored
    // level stays as it is.
    if (next > UserData::MAX_ROOM - 1) return;
    const RoomController* room = house->Room(next);
    if (!room) {
        eng::Log::Error("TW Error: the doll house has no room {}; the next-room level stays", next);
        return;
    }
    UserData::LevelUnLockNextRoom(room->OpenLevel());
}

void SetDataDollInRoom() {
    DollHouseController* house = DollHouseController::Instance();
    GameManager* boot = GameManager::Instance();
    if (!house) return;
    for (int i = 0; i < UserData::MAX_ROOM; ++i) {
        const int doll = UserData::DollInRoom(i);
        // A stored -2 is passed over silently, while other values outside the picture list, -1
        // included, are logged.
        if (doll == -2) continue;
        // Without a GameManager the count is 0, so each index fails the range test below and boot
        // is never followed as a null pointer.
        const std::size_t count = boot ? boot->ListSpriteDoll.size() : 0;
        if (doll < 0 || static_cast<std::size_t>(doll) >= count) {
            eng::Log::Error("TW Error: room {} keeps doll {} of {} pictures; the room stays empty", i, doll, count);
            continue;
        }
        RoomController* room = house->Room(i);
        if (!room) {
            eng::Log::Error("TW Error: the doll house has no room {} for its doll", i);
            continue;
        }
        room->SetSpriteDoll(boot->ListSpriteDoll[static_cast<std::size_t>(doll)]);
        room->IsHasDoll = true;
    }
}

void CheckTutClickDollHouse(UIManager& ui) {
    if (!TW_Data::GetBoolData("enable_doll_house")) return;
    if (UserData::CheckUniqueKey(UIManager::KEY_TUT_CLICK_HOUSE)) return;
    // The level must match exactly, so a player already past it gets nothing here. One who has
    // tapped the house before, under the key that Enter tracks, still has the tutorial key
    // tracked, but the screen is not held.
    if (UserData::CurrentLevel() != UIManager::TUT_DOLL_HOUSE_LEVEL) return;
    TrackOnce(UIManager::KEY_TUT_CLICK_HOUSE);
    if (!UserData::CheckUniqueKey(UIManager::KEY_DOLLHOUSE_TAP)) {
        ShowHomeMrec(false);
        // Held only while a camera move is under way: its arrival hands the screen back. With no
        // move coming (a skipped story) the screen would stay frozen, the house button included.
        CameraController* cameras = CameraController::Instance();
        if (cameras && eng::Tweening::IsTweening(cameras->transform())) ui.Interacable = false;
    }
}

}  // namespace doll_house_entry
