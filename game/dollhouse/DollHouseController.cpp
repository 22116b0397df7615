/*
 * Keeps the state of the doll house while it is decorated: the selected room, each room's selected
 * piece, the furniture placements and the list of rooms holding a doll. Awake gives each room its
 * place as index and reads both records; InitData then puts the placements on the pieces. Touching
 * a piece or picking a variant changes the selection through CheckSetAnimItem, ScaleItemWWhenClick
 * and UpdateItem, and ResetDataRoom lets it go again. RecordPlacement and SetSpriteDollInRoom
 * change a record in memory and at once rewrite its whole file. Both need a selected room and rely
 * on IndexRoomSelected naming that same room.
 */
#include "game/dollhouse/DollHouseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/ItemDollHouse.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/dollhouse/RoomController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/shell/UIManager.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The record kept in the data folder's file `name`; empty when there is no file yet. A file that
// is there but is not a whole record is moved aside (kept, not deleted) with a log line, and the
// record starts empty.
template <class Record>
std::shared_ptr<Record> ReadRecordFile(std::string_view name, const char* what) {
    auto record = std::make_shared<Record>();
    const std::filesystem::path path = eng::DataFolder::Resolve(name);
    const std::optional<std::string> text = eng::FileUtil::ReadFile(path);
    // No file is the normal first start, so the empty record goes back without a log line.
    if (!text) return record;
    bool clean = false;
    *record = Record::FromJson(*text, clean);
    if (clean) return record;
    std::string movedTo;
    // The damaged file has to leave its path now, because the next save writes to that same path
    // and would replace it.
    if (eng::FileUtil::MoveAsideCorrupt(path, "TW Error", movedTo)) {
        eng::Log::Error("TW Error: {} is damaged; moved it aside as {} and the house starts with no {}", name, movedTo,
                        what);
    } else {
        eng::Log::Error("TW Error: {} is damaged and could not be moved aside; the house starts with no {}", name,
                        what);
    }
    // A new record rather than the parsed one, which may already hold the entries that came before
    // the damage.
    return std::make_shared<Record>();
}

// A failed write is only logged. The change stays in memory, and since a save writes the whole
// record, the next one that succeeds carries it too.
void WriteRecordFile(std::string_view name, const std::string& text) {
    if (!eng::FileUtil::WriteFileAtomic(eng::DataFolder::Resolve(name), text)) {
        eng::Log::Error("TW Error: {} could not be written; the last saved one stays", name);
    }
}

// Two catalogs match when they are the same object or carry the same asset name, so separately
// loaded copies still match. A null on either side matches nothing, not even another null.
bool SameCatalog(const CatalogSO* a, const CatalogSO* b) {
    return a && b && (a == b || a->AssetName() == b->AssetName());
}

}  // namespace

void DollHouseController::Fields(eng::FieldVisitor& v) {
    v("ListDataMoveCamera", ListDataMoveCamera);
    v("ListRoom", ListRoom);
    v("_tut", _tut);
    v("_cameraRig", _cameraRig);
}

void DollHouseController::Awake() {
    Singleton<DollHouseController>::Awake();
    for (std::size_t i = 0; i < ListRoom.size(); ++i) {
        RoomController* room = ListRoom[i].get();
        if (!room) {
            // An empty place is kept, not removed, so the rooms after it keep their indices; users
            // of ListRoom must expect null.
            eng::Log::Error("TW Error: doll-house room {} is missing", i);
        } else if (room->IndexRoom() != static_cast<int>(i)) {
            // Saved entries find a room by its place in ListRoom, so a room reporting another
            // number would have its doll stored under the wrong index. A room at place 2 that says
            // 4 becomes 2.
            eng::Log::Error("TW Error: doll-house room {} says it is room {}; using its place", i, room->IndexRoom());
            room->IndexRoom(static_cast<int>(i));
        }
    }
    // The records are read once per object; a repeated Awake keeps the ones in memory.
    if (!loaded_) {
        loaded_ = true;
        LoadFromJson();
        LoadDollDataFromJson();
    }
}

void DollHouseController::LoadFromJson() {
    ReadJson = ReadRecordFile<MyJson>(CONFIG_ITEM_FILE, "furniture choices");
    // Both pointers share one record, so a placement made later through ListDataConfigs is also
    // seen by InitData, which walks ReadJson. The doll list below is shared in the same way.
    ListDataConfigs = ReadJson;
}

void DollHouseController::LoadDollDataFromJson() {
    ReadDataDoll = ReadRecordFile<DataDollInIndexRoom>(LIST_DOLL_FILE, "doll list");
    DataDollDataInRoom = ReadDataDoll;
}

void DollHouseController::SaveToJson() { WriteRecordFile(CONFIG_ITEM_FILE, ListDataConfigs->ToJson()); }

void DollHouseController::SaveToJsonListDoll() { WriteRecordFile(LIST_DOLL_FILE, DataDollDataInRoom->ToJson()); }

// Gives null both for an index outside the list and for a place whose room is gone, so one null
// check covers both. Indices from the saved files may come in unchecked.
RoomController* DollHouseController::Room(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ListRoom.size()) return nullptr;
    return ListRoom[static_cast<std::size_t>(index)].get();
}

void DollHouseController::RoomSelected(RoomController* room) { _roomSelected = room; }

void DollHouseController::InitData() {
    for (const SaveItemDataDollHouse& entry : ReadJson->ListDataToJson) {
        RoomController* room = Room(entry.IdRoom);
        ItemDollHouse* item = room ? room->Item(entry.Id) : nullptr;
        // The first entry with an unknown room, unknown piece or refused variant ends the loop.
        // Earlier entries stay applied, and the list is not trimmed, so the remaining ones are
        // still written by the next save.
        if (!item || !item->SetData(entry.IdSprite)) {
            eng::Log::Error(
                "TW Error: saved furniture {} (variant {}) of room {} does not fit the house; the later ones are not "
                "applied",
                entry.Id, entry.IdSprite, entry.IdRoom);
            return;
        }
    }
}

void DollHouseController::UnlockIndexRoom(int index) {
    // An index equal to the room count is valid and opens all rooms: with six rooms, 6 opens 0 to
    // 5, while 7 opens none.
    if (index < 0 || static_cast<std::size_t>(index) > ListRoom.size()) return;
    for (int i = 0; i < index; ++i) {
        if (RoomController* room = Room(i)) room->ActiveIcLock(false);
    }
}

void DollHouseController::UnlockRoom() {
    const int level = UserData::CurrentLevel();
    for (const eng::Ref<RoomController>& ref : ListRoom) {
        RoomController* room = ref.get();
        // Skips instead of stopping, so the rooms need not be sorted by level. The stored index is
        // that of the last room in list order that qualifies, plus one: at level 3, rooms opening
        // at 1, 3 and 5 store 1, then 2.
        if (!room || room->OpenLevel() > level) continue;
        room->ActiveAnimUnLock();
        UserData::IndexUnlockRoom(room->IndexRoom() + 1);
    }
}

void DollHouseController::SetSpriteDollInRoom() {
    RoomController* room = _roomSelected.get();
    GameManager* boot = GameManager::Instance();
    std::shared_ptr<eng::Sprite> photo = boot ? boot->GetSpriteDoll() : nullptr;
    // Checked before anything changes, so a missing room or photograph leaves the dolls and counts
    // as they were. A photo also implies that boot is not null, which the use of boot below
    // depends on.
    if (!room || !photo) {
        eng::Log::Error("TW Error: no {} to put a doll in", room ? "photograph" : "room");
        return;
    }
    std::vector<int>& rooms = DataDollDataInRoom->ListIndexDollInRoom;
    // At the limit one doll is taken off the count before the new one is added. For a new room the
    // front of the list, the oldest, is emptied: with rooms 4, 1, 2 and a doll for 5, room 4 loses
    // its doll and the list becomes 1, 2, 5. A room that already has a doll just swaps its
    // picture, and the count goes 3, 2, 3.
    if (UserData::CountOfDoll() >= MAX_DOLL) {
        if (!room->IsHasDoll && !rooms.empty()) {
            const int oldest = rooms.front();
            if (RoomController* old = Room(oldest)) {
                old->SetSpriteDoll(nullptr);
                old->IsHasDoll = false;
            }
            UserData::DollInRoom(oldest, -2);
            rooms.erase(rooms.begin());
        }
        UserData::CountOfDoll(UserData::CountOfDoll() - 1);
    }
    room->SetSpriteDoll(photo);
    // Stores the last position in ListSpriteDoll, so five photographs store 4.
    UserData::DollInRoom(room->IndexRoom(), static_cast<int>(boot->ListSpriteDoll.size()) - 1);
    room->IsHasDoll = true;
    UserData::CountOfDoll(UserData::CountOfDoll() + 1);
    // New rooms go to the back, which keeps the list ordered from oldest to newest; a room already
    // listed keeps its place in that order.
    if (std::find(rooms.begin(), rooms.end(), IndexRoomSelected) == rooms.end()) rooms.push_back(IndexRoomSelected);
    SaveToJsonListDoll();
}

// Keeps one entry per piece and room: a match is overwritten in place, otherwise the entry is
// appended. The search goes by IndexRoomSelected while the entry stores `room`, so callers must
// pass the selected room's index or the next placement won't find this entry. Does nothing when no
// piece is selected.
void DollHouseController::RecordPlacement(int idSprite, int room) {
    RoomController* selected = _roomSelected.get();
    ItemDollHouse* piece = selected ? selected->ItemSelected.get() : nullptr;
    if (!piece) return;
    const SaveItemDataDollHouse record(piece->Id(), idSprite, room);
    std::vector<SaveItemDataDollHouse>& list = ListDataConfigs->ListDataToJson;
    auto it = std::find_if(list.begin(), list.end(), [&](const SaveItemDataDollHouse& e) {
        return e.Id == record.Id && e.IdRoom == IndexRoomSelected;
    });
    if (it != list.end())
        *it = record;
    else
        list.push_back(record);
    SaveToJson();
}

void DollHouseController::CheckSetAnimItem(ItemDollHouse* item, int index) {
    if (!item) return;
    RoomController* selected = _roomSelected.get();
    // The pulse moves here only when the selected room already had a selected piece; a first touch
    // just records the selection below. The old piece is stopped before the new one starts, so
    // touching the same piece again leaves it pulsing.
    if (selected && selected->ItemSelected) {
        selected->ItemSelected->SetActiveAnim(false);
        selected->ItemSelected = item;
        item->SetActiveAnim(true);
    }
    if (RoomController* room = Room(index)) room->ItemSelected = item;
    IndexRoomSelected = index;
}

// Runs once per visit: _roomSelected is cleared last, so a second call finds no room and returns.
// IndexRoomSelected keeps its value.
void DollHouseController::ResetDataRoom() {
    RoomController* room = _roomSelected.get();
    if (!room) return;
    room->LockItemInRoom(true);
    isClickRoom = true;
    if (UIManager* ui = UIManager::Instance()) {
        if (eng::Button* back = ui->BtnBack()) back->gameObject()->SetActive(true);
    }
    if (ItemDollHouse* piece = room->ItemSelected.get()) piece->SetActiveAnim(false);
    room->ItemSelected.reset();
    _roomSelected.reset();
}

void DollHouseController::ScaleItemWWhenClick(const CatalogSO* catalog) {
    RoomController* room = _roomSelected.get();
    if (!room) return;
    // There is no break, so the last matching piece wins, and each match first stops the pulse of
    // the one before. Without a match the selection stays as it was.
    for (const eng::Ref<ItemDollHouse>& ref : room->ListItem()) {
        ItemDollHouse* piece = ref.get();
        if (!piece || !SameCatalog(piece->Catalog().get(), catalog)) continue;
        if (ItemDollHouse* old = room->ItemSelected.get()) old->SetActiveAnim(false);
        room->ItemSelected = piece;
        piece->SetActiveAnim(true);
    }
}

void DollHouseController::UpdateItem(const std::shared_ptr<ItemDollHouseSO>& item) {
    RoomController* room = _roomSelected.get();
    if (!room || !item) return;
    // With nothing selected, the target is the first piece now showing a variant with the same
    // itemID. This must run before the update, which changes what the piece shows. If none fits,
    // nothing is changed and no sparkle appears.
    if (!room->ItemSelected) {
        for (const eng::Ref<ItemDollHouse>& ref : room->ListItem()) {
            ItemDollHouse* piece = ref.get();
            if (piece && piece->ItemData() && piece->ItemData()->itemID() == item->itemID()) {
                room->ItemSelected = piece;
                break;
            }
        }
    }
    ItemDollHouse* piece = room->ItemSelected.get();
    if (!piece) return;
    piece->UpdateItem(item);
    if (ObjectsManager* effects = ObjectsManager::Instance()) {
        if (eng::ParticleSystem* sparkle = effects->ShowEffDollHouse(piece->transform()->position())) {
            // Seen through the doll-house camera, like the piece it lands on.
            Utils::SetLayer(sparkle->transform(), LAYER_DOLL_HOUSE);
        }
    }
}

void DollHouseController::ActiveTut(bool isActive) {
    if (eng::GameObject* tut = _tut.get()) tut->SetActive(isActive);
}

bool DollHouseController::IsTutShown() const {
    const eng::GameObject* tut = _tut.get();
    return tut && tut->activeSelf();
}

void DollHouseController::LateUpdate() { FollowMainCamera(); }

void DollHouseController::FollowMainCamera() {
    eng::Transform* rig = _cameraRig.get();
    const CameraController* cameras = CameraController::Instance();
    const eng::Camera* main = cameras ? cameras->MainCam() : nullptr;
    if (!rig || !main) return;
    // The main camera's position relative to the house becomes the rig's local position, with z
    // held at 0. With the camera at (3, 1) and the house at (10, 0), the rig goes to (-7, 1, 0).
    const eng::Vector3 offset = main->transform()->position() - transform()->position();
    rig->SetLocalPosition({offset.x, offset.y, 0});
}
