#include "game/dollhouse/DollHouseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "game/core/UserData.h"

#include <nlohmann/json.hpp>

void DollHouseController::Fields(eng::FieldVisitor& v) {
    v("ListRoom", ListRoom);
    v("_tut", _tut);
}

void DollHouseController::Awake() {
    Singleton<DollHouseController>::Awake();
    for (std::size_t i = 0; i < ListRoom.size(); ++i) {
        if (ListRoom[i].IndexRoom != static_cast<int>(i)) {
            eng::Log::Error("TW Error: doll-house room {} says it is room {}; using its place", i,
                            ListRoom[i].IndexRoom);
            ListRoom[i].IndexRoom = static_cast<int>(i);
        }
    }
    LoadFromJson();
}

void DollHouseController::LoadFromJson() {
    readJson_.clear();
    const auto text = eng::FileUtil::ReadFile(eng::DataFolder::Resolve(CONFIG_ITEM_FILE));
    if (!text) return;  // no furniture chosen yet
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object() || !root.contains("ListDataToJson") || !root["ListDataToJson"].is_array()) {
        eng::Log::Error("TW Error: {} is not a furniture list; the house keeps its default look", CONFIG_ITEM_FILE);
        return;
    }
    for (const nlohmann::json& entry : root["ListDataToJson"]) {
        const auto number = [&entry](const char* key) -> const nlohmann::json* {
            auto it = entry.find(key);
            return it != entry.end() && it->is_number_integer() ? &*it : nullptr;
        };
        const nlohmann::json* id = entry.is_object() ? number("Id") : nullptr;
        const nlohmann::json* sprite = entry.is_object() ? number("IdSprite") : nullptr;
        const nlohmann::json* room = entry.is_object() ? number("IdRoom") : nullptr;
        if (!id || !sprite || !room) {
            eng::Log::Error("TW Error: {} has an unreadable entry; the later ones are not applied", CONFIG_ITEM_FILE);
            break;
        }
        readJson_.push_back({id->get<int>(), sprite->get<int>(), room->get<int>()});
    }
}

void DollHouseController::UnlockIndexRoom(int index) {
    if (index < 0 || static_cast<std::size_t>(index) > ListRoom.size()) return;
    for (int i = 0; i < index; ++i) {
        ListRoom[static_cast<std::size_t>(i)].IsLocked = false;
        ListRoom[static_cast<std::size_t>(i)].IsUnlocking = false;
    }
}

void DollHouseController::UnlockRoom() {
    const int level = UserData::CurrentLevel();
    for (Room& room : ListRoom) {
        if (room.OpenLevel > level) continue;
        if (room.IsLocked && !room.IsUnlocking) {
            room.IsUnlocking = true;
            StartRoutine(UnlockLater(room.IndexRoom));
        }
        UserData::IndexUnlockRoom(room.IndexRoom + 1);
    }
}

eng::Routine DollHouseController::UnlockLater(int index) {
    co_await eng::WaitForSeconds(UNLOCK_ANIM_TIME);
    if (index < 0 || static_cast<std::size_t>(index) >= ListRoom.size()) co_return;
    Room& room = ListRoom[static_cast<std::size_t>(index)];
    room.IsUnlocking = false;
    room.IsLocked = false;
}

void DollHouseController::InitData() {
    for (const SaveItemDataDollHouse& entry : readJson_) {
        if (entry.IdRoom < 0 || static_cast<std::size_t>(entry.IdRoom) >= ListRoom.size() || entry.Id < 0 ||
            entry.IdSprite < 0) {
            eng::Log::Error(
                "TW Error: saved furniture {} of room {} does not fit the house; the later ones are not applied",
                entry.Id, entry.IdRoom);
            return;
        }
        ListRoom[static_cast<std::size_t>(entry.IdRoom)].Placements[entry.Id] = entry.IdSprite;
    }
}

bool DollHouseController::SetSpriteDoll(int room, std::shared_ptr<eng::Sprite> sprite) {
    if (room < 0 || static_cast<std::size_t>(room) >= ListRoom.size()) return false;
    Room& r = ListRoom[static_cast<std::size_t>(room)];
    r.SpriteDoll = std::move(sprite);
    r.IsHasDoll = true;
    return true;
}

void DollHouseController::ActiveTut(bool isActive) {
    if (eng::GameObject* tut = _tut.get()) tut->SetActive(isActive);
}

bool DollHouseController::IsTutShown() const {
    const eng::GameObject* tut = _tut.get();
    return tut && tut->activeSelf();
}
