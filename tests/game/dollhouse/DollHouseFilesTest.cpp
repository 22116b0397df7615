/*
 * Follows the doll house's two saved files, furniture placements and the list of rooms with dolls,
 * from their JSON text to what a player sees. The first test covers the records alone; the others
 * start the game with chosen files and preferences, act through the player helper and read the
 * files back. A table of start cases covers absent, valid and damaged files. The remaining tests
 * check how entries are replaced or added, and how dolls move between rooms.
 */
#include "engine/core/Log.h"
#include "tests/game/dollhouse/DollHouseFixture.h"

#include <fmt/format.h>

namespace {

using namespace housetest;

// The written text is compared character by character, so field order and the lack of spaces are
// part of the saved format. An empty record still writes its array.
TEST(DollHouseRecordsTest, WriteCompactJsonInFieldOrderAndReadBackOnlyWholeRecords) {
    MyJson placements;
    // The values are in the order piece, variant, room: {2, 1, 0} is piece 2 showing variant 1 in
    // room 0.
    placements.ListDataToJson = {{2, 1, 0}, {0, 3, 4}};
    EXPECT_EQ(placements.ToJson(),
              R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":4}]})");
    DataDollInIndexRoom dolls;
    dolls.ListIndexDollInRoom = {0, 3, 5};
    EXPECT_EQ(dolls.ToJson(), R"({"ListIndexDollInRoom":[0,3,5]})");
    EXPECT_EQ(MyJson().ToJson(), R"({"ListDataToJson":[]})");

    struct Case {
        const char* text;
        bool clean;
        std::size_t kept;
    };
    // An entry with a wrong type or a missing field is dropped and the result marked as damaged,
    // while the good entry before it is kept. Text cut off in the middle is not valid JSON at all,
    // so even its complete first entry is lost. An empty array is valid, but an empty text is not.
    const Case placementCases[] = {
        {R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":4}]})", true, 2},
        {R"({"ListDataToJson":[]})", true, 0},
        {R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":"x","IdSprite":3,"IdRoom":4}]})", false, 1},
        {R"({"ListDataToJson":[{"Id":2,"IdSprite":1}]})", false, 0},
        {R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0})", false, 0},  // cut short
        {R"([1,2,3])", false, 0},
        {"\x01\x02garbage", false, 0},
        {"", false, 0},
    };
    for (const Case& c : placementCases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected answer, so the test fails if FromJson leaves the
        // flag unset.
        bool clean = !c.clean;
        EXPECT_EQ(MyJson::FromJson(c.text, clean).ListDataToJson.size(), c.kept);
        EXPECT_EQ(clean, c.clean);
    }
    // Reading stops at the first bad index instead of skipping it: 0, "3", 5 keeps only the 0.
    const Case dollCases[] = {
        {R"({"ListIndexDollInRoom":[0,3,5]})", true, 3},
        {R"({"ListIndexDollInRoom":[0,"3",5]})", false, 1},
        {R"({"ListIndexDollInRoom":[0,3)", false, 0},
        {R"({"Other":[]})", false, 0},
    };
    for (const Case& c : dollCases) {
        SCOPED_TRACE(c.text);
        bool clean = !c.clean;
        EXPECT_EQ(DataDollInIndexRoom::FromJson(c.text, clean).ListIndexDollInRoom.size(), c.kept);
        EXPECT_EQ(clean, c.clean);
    }
}

class DollHouseFilesTest : public MainHouseFixture {};

// What the house finds in the data folder at start, and what a player then sees.
struct StartCase {
    const char* name;
    // No value means the file is not created, which differs from a file with empty content.
    std::optional<std::string> configItem;
    std::optional<std::string> listDoll;
    std::map<std::pair<int, int>, int> variants;  // (room, piece) -> variant shown; the rest show 0
    // The expected list, in the same order as in the file.
    std::vector<int> dollRooms;
    // Whether each file is expected to be renamed with a ".corrupt-" suffix.
    bool configSetAside, listSetAside;
    const char* logged;  // a line the game writes, or empty
};

class DollHouseStartTest : public DollHouseFilesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DollHouseStartTest, AppliesWhatTheFilesHoldAndSetsBrokenOnesAside) {
    const StartCase& c = GetParam();
    std::map<std::string, std::string> files;
    if (c.configItem) files["configItem.json"] = *c.configItem;
    if (c.listDoll) files["listDollData.json"] = *c.listDoll;
    // The files are read while the game starts, so the capture has to be open before Start.
    eng::Log::Capture log;
    // Level 10 and index 6 open all six rooms, so no case depends on a locked one.
    Start({{"CurrentLevel", 10}, {"index_unlock", 6}}, files);
    AddPhotographs(1);

    ASSERT_TRUE(player_.Enter());
    for (int r = 0; r < 6; ++r) {
        for (int id = 0; id < static_cast<int>(player_.Room(r)->ListItem().size()); ++id) {
            // Pieces a case does not mention must show variant 0, so a stray change anywhere in
            // the house is caught.
            const auto it = c.variants.find({r, id});
            EXPECT_EQ(player_.Variant(r, id), it == c.variants.end() ? 0 : it->second)
                << "room " << r << " piece " << id;
        }
        EXPECT_FALSE(player_.Room(r)->IsHasDoll) << "the photographs follow the profile, not the list";
    }
    EXPECT_EQ(player_.House()->DataDollDataInRoom->ListIndexDollInRoom, c.dollRooms);

    const auto& dir = harness_.dataDir();
    EXPECT_EQ(FilesStartingWith(dir, "configItem.json.corrupt-").size(), c.configSetAside ? 1u : 0u);
    EXPECT_EQ(FilesStartingWith(dir, "listDollData.json.corrupt-").size(), c.listSetAside ? 1u : 0u);
    if (c.configSetAside) {
        // The damaged file is moved, not copied, so its usual name is free until the next save.
        EXPECT_FALSE(std::filesystem::exists(dir / "configItem.json"));
        EXPECT_EQ(ReadText(FilesStartingWith(dir, "configItem.json.corrupt-").front()), *c.configItem)
            << "the broken file is kept as it was";
    }
    if (c.listSetAside) {
        EXPECT_EQ(ReadText(FilesStartingWith(dir, "listDollData.json.corrupt-").front()), *c.listDoll);
    }
    // A case with no expected line must also log no error about either file; the other cases look
    // for their one line only.
    if (*c.logged) {
        EXPECT_TRUE(log.ContainsPart(c.logged)) << c.logged;
    } else {
        EXPECT_FALSE(log.ContainsPart("TW Error: /configItem.json"));
        EXPECT_FALSE(log.ContainsPart("TW Error: /listDollData.json"));
    }

    // The house still opens and takes a choice, written whole over whatever was there.
    ASSERT_TRUE(player_.OpenRoom(0));
    // Entry 1 of the first piece in room 0 becomes the record (0, 1, 0) looked for below. Earlier
    // entries may also be in the file, so the record is searched for and the whole list is not
    // compared.
    ASSERT_TRUE(player_.ClickEntry(1));
    bool clean = false;
    const MyJson saved = MyJson::FromJson(ReadText(dir / "configItem.json"), clean);
    EXPECT_TRUE(clean);
    EXPECT_NE(std::find(saved.ListDataToJson.begin(), saved.ListDataToJson.end(), SaveItemDataDollHouse(0, 1, 0)),
              saved.ListDataToJson.end());
    // The trailing dot leaves out the file itself and matches only names that extend it, so the
    // set-aside copy is the one neighbour permitted.
    EXPECT_TRUE(FilesStartingWith(dir, "configItem.json.").size() == (c.configSetAside ? 1u : 0u))
        << "no temporary file is left beside it";
}

// A file that parses but asks for something the house lacks stays in place: variant 9 in room 2
// ends the reading, room 1 keeps its variant 2, and room 3 shows its default. Only content that
// cannot be read as the expected record is set aside, and each file is judged separately. Case
// names become test names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DollHouseStartTest,
    ::testing::Values(
        StartCase{"NoFilesYet", std::nullopt, std::nullopt, {}, {}, false, false, ""},
        StartCase{
            "PlacementsInFileOrderTheLaterWinning",
            R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":4},{"Id":2,"IdSprite":4,"IdRoom":0}]})",
            R"({"ListIndexDollInRoom":[0,3,5]})",
            {{{0, 2}, 4}, {{4, 0}, 3}},
            {0, 3, 5},
            false,
            false,
            ""},
        StartCase{
            "AnEntryPastTheHouseStopsTheLaterOnes",
            R"({"ListDataToJson":[{"Id":1,"IdSprite":2,"IdRoom":1},{"Id":0,"IdSprite":9,"IdRoom":2},{"Id":0,"IdSprite":2,"IdRoom":3}]})",
            std::nullopt,
            {{{1, 1}, 2}},
            {},
            false,
            false,
            "TW Error: saved furniture 0 (variant 9) of room 2 does not fit the house"},
        StartCase{"TruncatedPlacements",
                  R"({"ListDataToJson":[{"Id":2,"IdSprite":1,"Id)",
                  R"({"ListIndexDollInRoom":[2]})",
                  {},
                  {2},
                  true,
                  false,
                  "TW Error: /configItem.json is damaged; moved it aside"},
        StartCase{"GarbageDollList",
                  R"({"ListDataToJson":[{"Id":0,"IdSprite":2,"IdRoom":5}]})",
                  std::string("\x7f\x45LF\x02garbage", 12),
                  {{{5, 0}, 2}},
                  {},
                  false,
                  true,
                  "TW Error: /listDollData.json is damaged; moved it aside"},
        StartCase{"BothBroken",
                  "not json at all",
                  R"({"ListIndexDollInRoom":"3"})",
                  {},
                  {},
                  true,
                  true,
                  "TW Error: /listDollData.json is damaged"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Room and piece together identify an entry. Choosing again rewrites it where it stands, and a new
// pair is added at the end.
TEST_F(DollHouseFilesTest, ChangingThePieceTwiceKeepsOneEntryAndAnotherPieceAddsOne) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
    const auto file = harness_.dataDir() / "configItem.json";
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(1));
    ASSERT_TRUE(player_.ClickEntry(1));
    EXPECT_EQ(ReadText(file), R"({"ListDataToJson":[{"Id":0,"IdSprite":1,"IdRoom":1}]})");
    // Going back to variant 0 still stores an entry; it does not remove the earlier one.
    ASSERT_TRUE(player_.ClickEntry(0));
    EXPECT_EQ(ReadText(file), R"({"ListDataToJson":[{"Id":0,"IdSprite":0,"IdRoom":1}]})");
    // The tab picks piece 3 of the open room, and the entry clicked next picks its variant.
    ASSERT_TRUE(player_.ClickTab(3));
    ASSERT_TRUE(player_.ClickEntry(1));
    EXPECT_EQ(ReadText(file),
              R"({"ListDataToJson":[{"Id":0,"IdSprite":0,"IdRoom":1},{"Id":3,"IdSprite":1,"IdRoom":1}]})");
    EXPECT_EQ(player_.Variant(1, 0), 0);
    EXPECT_EQ(player_.Variant(1, 3), 1);

    // The same piece index in another room is another piece.
    ASSERT_TRUE(player_.Done());
    ASSERT_TRUE(player_.OpenRoom(0));
    // Room 0's entry comes after those of room 1, because the file follows the order of first
    // choice and is not sorted by room.
    ASSERT_TRUE(player_.ClickEntry(1));
    EXPECT_EQ(
        ReadText(file),
        R"({"ListDataToJson":[{"Id":0,"IdSprite":0,"IdRoom":1},{"Id":3,"IdSprite":1,"IdRoom":1},{"Id":0,"IdSprite":1,"IdRoom":0}]})");
}

// Dolls go into rooms 0 to 3 in turn. The fourth exceeds the three that can be out at once, so
// room 0, filled first, gives its doll up.
TEST_F(DollHouseFilesTest, AFourthRoomTakesTheDollOfTheRoomThatGotOneFirst) {
    Start({{"CurrentLevel", 6}, {"index_unlock", 4}});
    AddPhotographs(4);
    ASSERT_TRUE(player_.Enter());
    for (int room = 0; room < 4; ++room) {
        SCOPED_TRACE(fmt::format("room {}", room));
        ASSERT_TRUE(player_.OpenRoom(room));
        ASSERT_TRUE(player_.PutDoll());
        EXPECT_TRUE(player_.Room(room)->IsHasDoll);
        EXPECT_EQ(player_.Room(room)->SpriteDoll(), boot_->ListSpriteDoll.back());
        // The profile stores the index of the photograph used: with four photographs the last one
        // has index 3.
        EXPECT_EQ(UserData::DollInRoom(room), 3);
        ASSERT_TRUE(player_.Done());
    }
    // Room 0 must be emptied everywhere: the room's flag and picture, the profile value, which
    // returns to -2, and the saved list, which keeps the remaining rooms in placing order.
    for (int room = 0; room < 6; ++room) EXPECT_EQ(player_.Room(room)->IsHasDoll, room >= 1 && room <= 3) << room;
    EXPECT_EQ(player_.Room(0)->SpriteDoll(), nullptr);
    EXPECT_EQ(UserData::DollInRoom(0), -2);
    EXPECT_EQ(UserData::CountOfDoll(), 3);
    EXPECT_EQ(ReadText(harness_.dataDir() / "listDollData.json"), R"({"ListIndexDollInRoom":[1,2,3]})");
    // Four placements produce a single event.
    EXPECT_EQ(CountEvents("Dollhouse_place"), 1);
}

TEST_F(DollHouseFilesTest, WithNoPhotographYetPuttingADollChangesNothing) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 1}});
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(0));
    eng::Log::Capture log;
    // The action itself succeeds although no doll can be placed; the refusal shows in the log line
    // and in the unchanged state. No list file is created either.
    ASSERT_TRUE(player_.PutDoll());
    EXPECT_TRUE(log.ContainsPart("TW Error: no photograph to put a doll in"));
    EXPECT_FALSE(player_.Room(0)->IsHasDoll);
    EXPECT_EQ(UserData::CountOfDoll(), 0);
    EXPECT_EQ(UserData::DollInRoom(0), -2);
    EXPECT_FALSE(std::filesystem::exists(harness_.dataDir() / "listDollData.json"));
}

}  // namespace
