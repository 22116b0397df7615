#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/dollhouse/DataDollInIndexRoom.h"
#include "game/dollhouse/DataMoveCamera.h"
#include "game/dollhouse/MyJson.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class CatalogSO;
class ItemDollHouse;
class ItemDollHouseSO;
class RoomController;

// The doll house beside the diary: six rooms reached by a camera move. Owns what the house keeps
// (the furniture placements and the rooms holding a doll, each in its own file in the data
// folder) and which room and piece are being decorated.
// Content: "ListDataMoveCamera" (per room: the camera's size and local position), "ListRoom"
// (refs to the rooms, by room index), "_tut" (the tutorial pointer), "_cameraRig" (the parent of
// the doll-house camera, kept level with the main camera so the house slides in with the pan).
class DollHouseController : public Singleton<DollHouseController> {
    ENG_TYPE(DollHouseController)
public:
    static constexpr std::string_view CONFIG_ITEM_FILE = "/configItem.json";
    static constexpr std::string_view LIST_DOLL_FILE = "/listDollData.json";
    // Drawn only by the doll-house camera.
    static constexpr int LAYER_DOLL_HOUSE = 12;
    static constexpr float ROOM_MOVE_TIME = 1.0f;
    static constexpr int MAX_DOLL = 3;

    void Fields(eng::FieldVisitor& v) override;

    // Applies the placements read at start to the pieces, in file order, up to the first entry
    // that does not resolve.
    void InitData();
    // Every room whose level has been reached plays its unlock and moves IndexUnlockRoom past it.
    void UnlockRoom();
    // Rooms 0 .. index - 1 open at once; nothing happens when the house has fewer rooms.
    void UnlockIndexRoom(int index);
    // The newest photograph goes into the selected room; a fourth room takes the oldest one's doll.
    void SetSpriteDollInRoom();
    void SaveToJson();
    void SaveToJsonListDoll();
    void LoadFromJson();
    void LoadDollDataFromJson();
    void ActiveTut(bool isActive);
    bool IsTutShown() const;

    // The touched piece becomes the selected one of its room (and pulses).
    void CheckSetAnimItem(ItemDollHouse* item, int index);
    // Back to the house view: the selected room's pieces stop taking touches and it is let go.
    void ResetDataRoom();
    // The selected room's last piece of `catalog` becomes the selected one and pulses.
    void ScaleItemWWhenClick(const CatalogSO* catalog);
    // The selected piece (or the first showing a variant of the same id) takes `item`, sparkling.
    void UpdateItem(const std::shared_ptr<ItemDollHouseSO>& item);
    // Records that the selected room's selected piece shows variant `idSprite` of `room`.
    void RecordPlacement(int idSprite, int room);

    RoomController* Room(int index) const;
    RoomController* RoomSelected() const { return _roomSelected.get(); }
    void RoomSelected(RoomController* room);

    std::shared_ptr<MyJson> ListDataConfigs = std::make_shared<MyJson>();
    std::shared_ptr<DataDollInIndexRoom> DataDollDataInRoom = std::make_shared<DataDollInIndexRoom>();
    std::shared_ptr<DataDollInIndexRoom> ReadDataDoll = std::make_shared<DataDollInIndexRoom>();
    std::shared_ptr<MyJson> ReadJson = std::make_shared<MyJson>();
    std::vector<DataMoveCamera> ListDataMoveCamera;
    std::vector<eng::Ref<RoomController>> ListRoom;
    int IndexRoomSelected = 0;
    bool isClickRoom = true;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void FollowMainCamera();

    eng::Ref<RoomController> _roomSelected;
    eng::Ref<eng::GameObject> _tut;
    eng::Ref<eng::Transform> _cameraRig;
    bool loaded_ = false;
};
