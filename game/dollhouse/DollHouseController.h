#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

// The doll house beside the diary: six rooms reached by a camera move. Keeps what the house has
// been told: which rooms are open, which doll picture each room shows and the saved furniture.
class DollHouseController : public Singleton<DollHouseController> {
    ENG_TYPE(DollHouseController)
public:
    static constexpr float UNLOCK_ANIM_TIME = 2.0f;
    static constexpr std::string_view CONFIG_ITEM_FILE = "/configItem.json";

    struct Room {
        int IndexRoom = 0;
        // Story level from which the room opens.
        int OpenLevel = 1;
        void Fields(eng::FieldVisitor& v) {
            v("IndexRoom", IndexRoom);
            v("OpenLevel", OpenLevel);
        }

        // Lock icon, cover and caption are shown.
        bool IsLocked = true;
        // The unlock animation is playing; the lock goes UNLOCK_ANIM_TIME seconds after it starts.
        bool IsUnlocking = false;
        bool IsHasDoll = false;
        std::shared_ptr<eng::Sprite> SpriteDoll;
        // Furniture piece id -> variant shown, as last applied by InitData.
        std::map<int, int> Placements;
    };

    // A saved furniture choice: piece `Id` of room `IdRoom` shows variant `IdSprite`.
    struct SaveItemDataDollHouse {
        int Id = 0;
        int IdSprite = 0;
        int IdRoom = 0;
    };

    void Fields(eng::FieldVisitor& v) override;

    // Rooms 0 .. index - 1 open at once; nothing happens when the house has fewer rooms.
    void UnlockIndexRoom(int index);
    // Every room whose level has been reached plays its unlock and moves IndexUnlockRoom past it.
    void UnlockRoom();
    // Applies the saved furniture to the rooms, in file order, up to the first entry that does
    // not resolve.
    void InitData();
    // Room `room` shows `sprite` as its doll; false when there is no such room.
    bool SetSpriteDoll(int room, std::shared_ptr<eng::Sprite> sprite);
    // Shows or hides the doll-house tutorial pointer.
    void ActiveTut(bool isActive);

    // The placements as read from CONFIG_ITEM_FILE when the house first became active.
    const std::vector<SaveItemDataDollHouse>& ReadJson() const { return readJson_; }
    bool IsTutShown() const;

    // The rooms, indexed by room index (editor data).
    std::vector<Room> ListRoom;

protected:
    void Awake() override;

private:
    void LoadFromJson();
    eng::Routine UnlockLater(int index);

    eng::Ref<eng::GameObject> _tut;
    std::vector<SaveItemDataDollHouse> readJson_;
};
