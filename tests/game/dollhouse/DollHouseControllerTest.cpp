/*
 * Exercises DollHouseController directly, without the rest of the game: applying saved furniture,
 * opening rooms and placing doll pictures. The fixture gives each test a temporary folder, a
 * preference store inside it and an engine with a fixed time step. MakeHouse writes the furniture
 * file, builds six rooms and only then activates the object, so the controller wakes with its data
 * in place. The tests then read the resulting state from ListRoom.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Sprite.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <stdlib.h>

namespace {

// A house of six rooms opening at levels 1, 2, 4, 6, 8 and 10, on a fixed clock, with its own
// data folder and preference store.
class DollHouseControllerTest : public ::testing::Test {
protected:
    // Preferences, data folder and controller state are all set before any game object can exist.
    // mkdtemp replaces the X characters inside the string itself, so the path is taken from it
    // after the call.
    DollHouseControllerTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wt-house-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        store_ = std::make_unique<eng::PreferenceStore>(dir_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        eng::DataFolder::Init(dir_);
        DollHouseController::Reset();
        // Each frame advances exactly 0.1 seconds, which lets tests count time in frames.
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(0.1));
    }
    // The engine goes first, while the store is still installed. Prefs then lets go of the store
    // before it is destroyed, and the folder is removed last because the store's file lies in it.
    // The error code keeps a failed removal from throwing out of a destructor.
    ~DollHouseControllerTest() override {
        engine_.reset();
        DollHouseController::Reset();
        eng::Prefs::SetStore(nullptr);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The controller wakes with `placements` as the saved furniture file (none when absent).
    DollHouseController* MakeHouse(std::optional<std::string> placements) {
        if (placements) {
            EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(dir_ / "configItem.json", *placements));
        }
        eng::GameObject* go = eng::GameObject::Create("DollHouse");
        // The object stays inactive while the component is added and the rooms are filled in;
        // otherwise the controller would wake with an empty room list.
        go->SetActive(false);
        auto* house = go->AddComponent<DollHouseController>();
        const int levels[] = {1, 2, 4, 6, 8, 10};
        for (int i = 0; i < 6; ++i) {
            DollHouseController::Room room;
            room.IndexRoom = i;
            room.OpenLevel = levels[i];
            house->ListRoom.push_back(room);
        }
        go->SetActive(true);
        return house;
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
};

// Entries are applied one by one, and the first that cannot be used ends the reading. With entries
// for rooms 1, 9 and 2, room 1 keeps its change, room 9 does not exist, and room 2 stays untouched
// although its entry is valid. When one piece appears twice the later variant wins, so 1 and then
// 5 leaves 5.
TEST_F(DollHouseControllerTest, SavedFurnitureAppliesInFileOrderUpToTheFirstEntryThatDoesNotFit) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::map<int, std::map<int, int>> placements;  // room -> piece -> variant
        bool warned;
    };
    const Case cases[] = {
        {"no file yet", std::nullopt, {}, false},
        {"two rooms, one piece changed twice",
         R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":4},{"Id":2,"IdSprite":5,"IdRoom":0}]})",
         {{0, {{2, 5}}}, {4, {{0, 3}}}},
         false},
        {"a room the house does not have stops the rest",
         R"({"ListDataToJson":[{"Id":1,"IdSprite":1,"IdRoom":1},{"Id":0,"IdSprite":0,"IdRoom":9},{"Id":0,"IdSprite":2,"IdRoom":2}]})",
         {{1, {{1, 1}}}},
         true},
        {"an unreadable entry stops the rest",
         R"({"ListDataToJson":[{"Id":1,"IdSprite":4,"IdRoom":3},{"Id":"x","IdSprite":0,"IdRoom":0},{"Id":0,"IdSprite":2,"IdRoom":2}]})",
         {{3, {{1, 4}}}},
         true},
        {"not a furniture list", R"([1, 2, 3])", {}, true},
        {"not even JSON", "{\"ListDataToJson\": [", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeHouse writes a file only when given one, so the previous case's file has to go
        // first.
        std::filesystem::remove(dir_ / "configItem.json");
        // Opened before the house is made, so it catches errors logged on waking as well as those
        // from InitData.
        eng::Log::Capture log;
        DollHouseController* house = MakeHouse(c.file);
        house->InitData();
        house->InitData();  // every visit applies the same saved look
        for (int r = 0; r < 6; ++r) {
            const auto it = c.placements.find(r);
            const std::map<int, int> expected = it == c.placements.end() ? std::map<int, int>() : it->second;
            EXPECT_EQ(house->ListRoom[r].Placements, expected) << "room " << r;
        }
        EXPECT_EQ(log.ContainsPart("TW Error"), c.warned);
        eng::Destroy(house->gameObject());
        // Runs a frame after Destroy so that the old house is gone before the next case makes
        // another.
        engine_->Frame();
    }
}

TEST_F(DollHouseControllerTest, RoomsOpenByTheSavedIndexAndByLevelAfterTheirAnimation) {
    DollHouseController* house = MakeHouse(std::nullopt);
    struct Case {
        int index;
        int open;  // rooms open at once
    };
    // The cases share one house, so each starts from the state the last one left. Index 2 opens
    // rooms 0 and 1; 7 and -1 are out of range and leave those two open; 6 is still valid and
    // opens the whole house.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{7, 2}, Case{-1, 2}, Case{6, 6}}) {
        SCOPED_TRACE(c.index);
        house->UnlockIndexRoom(c.index);
        for (int r = 0; r < 6; ++r) EXPECT_EQ(house->ListRoom[r].IsLocked, r >= c.open) << "room " << r;
    }
    // The loop above ended with every room open, so they are locked again before the level rule is
    // tried.
    for (auto& room : house->ListRoom) room.IsLocked = true;

    // At level 5 the rooms opening at levels 1, 2 and 4 qualify and the one at 6 does not, which
    // makes the new index 3. The index is saved at once, while the three rooms are still locked
    // and only marked as unlocking.
    UserData::CurrentLevel(5);
    UserData::IndexUnlockRoom(0);
    house->UnlockRoom();
    EXPECT_EQ(UserData::IndexUnlockRoom(), 3);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(house->ListRoom[r].IsUnlocking, r < 3) << "room " << r;
        EXPECT_TRUE(house->ListRoom[r].IsLocked) << "room " << r;
    }
    // At 0.1 seconds a frame this is 2.1 seconds, after which the three rooms drop both marks.
    engine_->RunFrames(21);  // a little over two seconds
    for (int r = 0; r < 6; ++r) {
        EXPECT_FALSE(house->ListRoom[r].IsUnlocking) << "room " << r;
        EXPECT_EQ(house->ListRoom[r].IsLocked, r >= 3) << "room " << r;
    }

    // A doll picture goes only to a room the house has.
    auto doll = eng::Sprite::FromSvgText(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="8"/>)", "doll");
    // Valid rooms are 0 to 5. An index on either side of that range is refused with false.
    EXPECT_TRUE(house->SetSpriteDoll(5, doll));
    EXPECT_TRUE(house->ListRoom[5].IsHasDoll);
    EXPECT_EQ(house->ListRoom[5].SpriteDoll, doll);
    EXPECT_FALSE(house->SetSpriteDoll(6, doll));
    EXPECT_FALSE(house->SetSpriteDoll(-1, doll));
}

}  // namespace
