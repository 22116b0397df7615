/*
 * Checks the saved profile through an in-memory preference store, comparing what the UserData
 * accessors return with what the store holds under literal keys. The fixture installs the store
 * before a test body runs and uninstalls it afterwards. Two tables of key, default, reader and
 * writer drive the loops over plain values, while coins, one-time flags, room dolls and unlock
 * lists have tests of their own. The static accessors work without any UserData object; the
 * unlock-list and room-filling tests first call StartProfile, which attaches the component and
 * runs one frame. Log captures cover the paths that refuse, repair or limit a value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/ItemDollHouseSO.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so keys written by one test are never seen by the
// next. The destructor body detaches the store from Prefs before the members go, and engine_,
// declared last, is then destroyed ahead of store_.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() { eng::Prefs::SetStore(&store_); }
    ~ProfileTest() override { eng::Prefs::SetStore(nullptr); }

    // By the time this returns, Start has run and the absent room keys are filled in. A second
    // call adds another UserData object over the same store, which is how a test imitates
    // launching the game again.
    UserData* StartProfile() {
        UserData* profile = eng::GameObject::Create("UserData")->AddComponent<UserData>();
        engine_.Frame();  // Start runs before the first frame's updates
        return profile;
    }

    // The catalog may be null, which gives an item that names no list of its own.
    static std::shared_ptr<ItemDollHouseSO> Item(const std::shared_ptr<CatalogSO>& catalog, int id) {
        auto item = std::make_shared<ItemDollHouseSO>();
        item->catalogSO(catalog);
        item->itemID(id);
        return item;
    }
    // The last part of the path names the saved list: "ItemDollHouseData/Bed" is stored under
    // "Unlock_Bed". Leaving the path unset gives a catalog with no name.
    static std::shared_ptr<CatalogSO> Catalog(const std::string& path) {
        auto catalog = std::make_shared<CatalogSO>();
        catalog->SetPath(path);
        return catalog;
    }

    // Must stay alive as long as Prefs points at it, since Prefs is handed a bare address.
    eng::PreferenceStore store_{":memory:"};
    eng::Engine engine_;
};

// One saved integer: its key, the value read while the key is absent, and its accessors. Getter
// and setter share one overloaded name, so each is wrapped in a lambda that picks the right one.
struct IntValue {
    const char* key;
    int fallback;
    std::function<int()> read;
    std::function<void(int)> write;
};

// Keys are written out as stored on players' phones, so a renamed constant shows here.
const std::vector<IntValue>& IntValues() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    // Coin is left out because writing it also notifies GameManager; separate tests cover that.
    static const std::vector<IntValue> values = {
        {"CurrentLevel", 1, [] { return UserData::CurrentLevel(); }, [](int v) { UserData::CurrentLevel(v); }},
        {"countOfDoll", 0, [] { return UserData::CountOfDoll(); }, [](int v) { UserData::CountOfDoll(v); }},
        {"levelUnlockNextRoom", 2, [] { return UserData::LevelUnLockNextRoom(); },
         [](int v) { UserData::LevelUnLockNextRoom(v); }},
        {"checkLanguage", 0, [] { return UserData::CheckLanguage(); }, [](int v) { UserData::CheckLanguage(v); }},
        {"languageId", 0, [] { return UserData::LanguageId(); }, [](int v) { UserData::LanguageId(v); }},
        {"SelectedModelIndex", 0, [] { return UserData::ModelIndex(); }, [](int v) { UserData::ModelIndex(v); }},
        {"Unlock_", 0, [] { return UserData::CaptureDoll(); }, [](int v) { UserData::CaptureDoll(v); }},
        {"index_unlock", 0, [] { return UserData::IndexUnlockRoom(); }, [](int v) { UserData::IndexUnlockRoom(v); }},
        {"BookTutStage", 0, [] { return UserData::BookTutStage(); }, [](int v) { UserData::BookTutStage(v); }},
        {"LastRateLevel", 0, [] { return UserData::LastRateLevel(); }, [](int v) { UserData::LastRateLevel(v); }},
        {"BattleCount", 0, [] { return UserData::BattleCount(); }, [](int v) { UserData::BattleCount(v); }},
        {"StoryConsecutive", 1, [] { return UserData::StoryConsecutive(); },
         [](int v) { UserData::StoryConsecutive(v); }},
        {"BattleConsecutive", 1, [] { return UserData::BattleConsecutive(); },
         [](int v) { UserData::BattleConsecutive(v); }},
        {"LastScene", 0, [] { return UserData::LastScene(); }, [](int v) { UserData::LastScene(v); }},
        {"CurrentDialogSet", 1, [] { return UserData::CurrentDialogSet(); },
         [](int v) { UserData::CurrentDialogSet(v); }},
        {"DailyRewardCount", 0, [] { return UserData::DailyRewardCount(); },
         [](int v) { UserData::DailyRewardCount(v); }},
    };
    return values;
}

// The same idea for switches, which the store keeps as the integers 1 and 0. The fallback applies
// while the key is absent.
struct BoolValue {
    const char* key;
    bool fallback;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

const std::vector<BoolValue>& BoolValues() {
    // Sound, music and vibration start on, so for these an absent key must read differently from a
    // stored 0.
    static const std::vector<BoolValue> values = {
        {"IsSound", true, [] { return UserData::IsSound(); }, [](bool v) { UserData::IsSound(v); }},
        {"IsMusic", true, [] { return UserData::IsMusic(); }, [](bool v) { UserData::IsMusic(v); }},
        {"IsVibrate", true, [] { return UserData::IsVibrate(); }, [](bool v) { UserData::IsVibrate(v); }},
        {"isfirstplayHalloween", false, [] { return UserData::IsFirstPlayHalloween(); },
         [](bool v) { UserData::IsFirstPlayHalloween(v); }},
        {"NotifyNewCollection", false, [] { return UserData::IsNotifyNewCollection(); },
         [](bool v) { UserData::IsNotifyNewCollection(v); }},
        {"first_skip", false, [] { return UserData::FirstClickSkip(); }, [](bool v) { UserData::FirstClickSkip(v); }},
    };
    return values;
}

// The store is inspected last, after all the reads above it, so a getter that saved its default
// while reading would leave a key behind and fail here.
TEST_F(ProfileTest, FreshInstallReadsTheDocumentedDefaultsAndWritesNothing) {
    for (const IntValue& v : IntValues()) EXPECT_EQ(v.read(), v.fallback) << v.key;
    EXPECT_EQ(UserData::Coin(), 0);
    for (const BoolValue& v : BoolValues()) EXPECT_EQ(v.read(), v.fallback) << v.key;
    EXPECT_EQ(UserData::TimeDailyReward(), "");
    // An unset collection entry reads -1 while an unset room reads -2, so the two markers are not
    // interchangeable.
    for (int k : {0, 1, 2, 9}) EXPECT_EQ(UserData::GetCollectionData(k), -1) << k;
    for (int room = 0; room < UserData::MAX_ROOM; ++room) EXPECT_EQ(UserData::DollInRoom(room), -2) << room;
    EXPECT_FALSE(UserData::CheckUniqueKey("IsRated"));
    EXPECT_TRUE(store_.Keys().empty());
}

// Writes through the accessor, then looks in the store under the literal key, then reads back
// through the accessor. A setter and getter that agreed on a wrong key would pass the last step
// but fail the middle one.
TEST_F(ProfileTest, EveryAccessorReadsAndWritesItsOwnKey) {
    int value = 100;
    for (const IntValue& v : IntValues()) {
        // Each row gets its own number, 101 for the first and 102 for the second, so a value left
        // by another row cannot pass for this one. The dialog set would get 115, which its setter
        // turns into 1, so it is given 7 instead.
        ++value;
        const int stored = v.key == std::string("CurrentDialogSet") ? 7 : value;
        v.write(stored);
        // No row writes -999, so getting it back means the key was never stored.
        EXPECT_EQ(store_.GetInt(v.key, -999), stored) << v.key;
        EXPECT_EQ(v.read(), stored) << v.key;
    }
    for (const BoolValue& v : BoolValues()) {
        // Writing the opposite of the default keeps the default from passing as a successful
        // write: IsSound must store 0 and first_skip must store 1.
        v.write(!v.fallback);
        EXPECT_EQ(store_.GetInt(v.key, -999), v.fallback ? 0 : 1) << v.key;
        EXPECT_EQ(v.read(), !v.fallback) << v.key;
    }
    UserData::TimeDailyReward("09/08/2023 15:00:00");
    EXPECT_EQ(store_.GetString("TimeDailyReward"), "09/08/2023 15:00:00");

    // Indexed values append the number directly to the key, with no separator: collection 2
    // becomes "CollectionItemData2" and room 4 becomes "doll_in_room4".
    UserData::SetCollectionData(2, 5);
    EXPECT_EQ(store_.GetInt("CollectionItemData2", -999), 5);
    EXPECT_EQ(UserData::GetCollectionData(2), 5);
    UserData::DollInRoom(4, 1);
    EXPECT_EQ(store_.GetInt("doll_in_room4", -999), 1);
}

// A switch is true for exactly 1, not for any nonzero number. IsSound holding 2 reads false even
// though its default is true, because the default does not stand in for an unexpected integer.
TEST_F(ProfileTest, OnlyOneReadsAsTrue) {
    struct Case {
        int stored;
        bool reads;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
    for (const BoolValue& v : BoolValues()) {
        for (const Case& c : cases) {
            // Goes straight to the store, since the setters take a bool and could not produce
            // values such as 2 or -1.
            store_.SetInt(v.key, c.stored);
            EXPECT_EQ(v.read(), c.reads) << v.key << " holding " << c.stored;
        }
    }
    for (const Case& c : cases) {
        store_.SetInt("IsTutBattle", c.stored);
        EXPECT_EQ(UserData::CheckUniqueKey("IsTutBattle"), c.reads) << c.stored;
    }
}

// Text under an integer key counts as no value: "seven" makes the level read as its default 1, and
// sound reads as its default, on.
TEST_F(ProfileTest, AStringWhereAnIntBelongsReadsAsTheDefault) {
    store_.SetString("CurrentLevel", "seven");
    store_.SetString("IsSound", "1");
    EXPECT_EQ(UserData::CurrentLevel(), 1);
    EXPECT_TRUE(UserData::IsSound());
}

// The limit is applied on writing, so the store already holds the adjusted number. Anything above
// 10 restarts at 1 and is not taken modulo ten: 25 becomes 1, not 5. Zero and negative numbers
// pass through unchanged.
TEST_F(ProfileTest, DialogSetsCycleOneToTen) {
    struct Case {
        int written;
        int stored;
    };
    for (const Case c : {Case{11, 1}, Case{10, 10}, Case{0, 0}, Case{1, 1}, Case{25, 1}, Case{-3, -3}}) {
        UserData::CurrentDialogSet(c.written);
        EXPECT_EQ(store_.GetInt("CurrentDialogSet", -999), c.stored) << c.written;
    }
}

// The caller's string is the whole key, stored without a prefix, so it must not match the key of
// another saved value. Setting story 3 leaves story 4 unset.
TEST_F(ProfileTest, OneTimeFlagsAreSetOnce) {
    EXPECT_FALSE(UserData::CheckUniqueKey("Start_story_3"));
    UserData::SetUniqueKey("Start_story_3");
    EXPECT_EQ(store_.GetInt("Start_story_3", -999), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey("Start_story_3"));
    EXPECT_FALSE(UserData::CheckUniqueKey("Start_story_4"));
}

// The listener reads the balance back instead of receiving it, so the recorded numbers also show
// that the store was updated before the announcement. Writing 250 twice must give two entries;
// skipping unchanged values would shorten the list.
TEST_F(ProfileTest, EveryCoinWriteAnnouncesTheChangeEqualValuesIncluded) {
    // No frame is run here: adding the component is enough for the coin setter to find the
    // manager.
    GameManager* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<int> announced;
    gm->OnCoinChanged.AddListener([&] { announced.push_back(UserData::Coin()); });
    const std::vector<int> writes = {250, 250, 0, 0, 40};
    for (int v : writes) UserData::Coin(v);
    EXPECT_EQ(announced, writes) << "each write is announced once, after the store holds it";
    EXPECT_EQ(store_.GetInt("Coin", -999), 40);
}

// A missing GameManager costs the announcement but not the coins: the balance is saved and an
// error line is logged.
TEST_F(ProfileTest, ACoinWriteWithoutTheBootObjectIsStoredAndLogged) {
    eng::Log::Capture log;
    UserData::Coin(120);
    EXPECT_EQ(store_.GetInt("Coin", -999), 120);
    EXPECT_TRUE(log.ContainsPart("TW Error: no GameManager to announce the coin change"));
}

TEST_F(ProfileTest, StartingTheProfileTwiceOnlyFillsAbsentRooms) {
    // Room 1 already holds a doll before the first start, so its 4 must survive while the other
    // rooms receive -2.
    store_.SetInt("doll_in_room1", 4);
    StartProfile();
    const std::vector<int> afterFirst = {-2, 4, -2, -2, -2, -2};
    for (int room = 0; room < UserData::MAX_ROOM; ++room) {
        // Reading alone could not show that a room was filled in, because an absent key also reads
        // as some default; the key itself must exist.
        ASSERT_TRUE(store_.HasKey("doll_in_room" + std::to_string(room))) << room;
        EXPECT_EQ(store_.GetInt("doll_in_room" + std::to_string(room)), afterFirst[room]) << room;
    }
    // Rooms run from 0 to 5. The expected lists have six entries indexed by room, so raising
    // MAX_ROOM means extending them too.
    EXPECT_FALSE(store_.HasKey("doll_in_room6"));

    // Between the starts room 0 gains a doll and room 5 loses its key. The second start must keep
    // the 3 and write -2 again for room 5 alone.
    store_.SetInt("doll_in_room0", 3);
    store_.DeleteKey("doll_in_room5");
    StartProfile();
    const std::vector<int> afterSecond = {3, 4, -2, -2, -2, -2};
    for (int room = 0; room < UserData::MAX_ROOM; ++room) {
        EXPECT_EQ(store_.GetInt("doll_in_room" + std::to_string(room)), afterSecond[room]) << room;
    }
}

// Both an absent key and an object without "Data" give an empty list, so no item counts as bought.
TEST_F(ProfileTest, AnAbsentOrEmptyUnlockListUnlocksNothing) {
    UserData* profile = StartProfile();
    const auto bed = Catalog("ItemDollHouseData/Bed");
    EXPECT_FALSE(profile->CheckUnlockData(Item(bed, 3)));
    EXPECT_TRUE(profile->cacheUnlock().empty());

    store_.SetString("Unlock_Bed", "{}");
    EXPECT_FALSE(profile->CheckUnlockData(Item(bed, 3)));
    EXPECT_TRUE(profile->cacheUnlock().empty());
}

// Saving builds on the list that the preceding check loaded, so a check of the same catalog has to
// come first. Here the check loads nothing, and the two saves produce [3] and then [3,7] in
// purchase order.
TEST_F(ProfileTest, TwoSavesAfterACheckLeaveExactlyTheOrderedList) {
    UserData* profile = StartProfile();
    const auto bed = Catalog("ItemDollHouseData/Bed");
    const auto sofa = Catalog("ItemDollHouseData/Sofa");
    // A second list is stored up front so that a save reaching the wrong catalog would show.
    store_.SetString("Unlock_Sofa", R"({"Data":[1]})");

    EXPECT_FALSE(profile->CheckUnlockData(Item(bed, 3)));
    profile->SaveUnlockData(Item(bed, 3));
    profile->SaveUnlockData(Item(bed, 7));
    EXPECT_EQ(store_.GetString("Unlock_Bed"), R"({"Data":[3,7]})");
    EXPECT_EQ(store_.GetString("Unlock_Sofa"), R"({"Data":[1]})");

    // Each check reloads its own catalog's list.
    EXPECT_TRUE(profile->CheckUnlockData(Item(sofa, 1)));
    // Item 3 was bought from Bed, so finding it here would mean the previous catalog's ids had
    // leaked into this check.
    EXPECT_FALSE(profile->CheckUnlockData(Item(sofa, 3)));
    EXPECT_TRUE(profile->CheckUnlockData(Item(bed, 7)));
    EXPECT_FALSE(profile->CheckUnlockData(Item(bed, 1)));
    // An item without a catalog is looked up in the list loaded last.
    EXPECT_TRUE(profile->CheckUnlockData(Item(nullptr, 3)));
}

// The photograph count uses the bare key "Unlock_", while a catalog adds its name to the same
// prefix. The integer 4 and the Bed list must therefore live side by side.
TEST_F(ProfileTest, ThePhotographCountAndTheUnlockListsShareOnlyTheirPrefix) {
    UserData* profile = StartProfile();
    UserData::CaptureDoll(4);
    const auto bed = Catalog("ItemDollHouseData/Bed");
    profile->CheckUnlockData(Item(bed, 2));
    profile->SaveUnlockData(Item(bed, 2));
    EXPECT_EQ(UserData::CaptureDoll(), 4);
    EXPECT_EQ(store_.GetString("Unlock_Bed"), R"({"Data":[2]})");

    // A catalog with no name would write over the photograph count: refused and logged.
    auto nameless = std::make_shared<CatalogSO>();
    eng::Log::Capture log;
    EXPECT_FALSE(profile->CheckUnlockData(Item(nameless, 5)));
    profile->SaveUnlockData(Item(nameless, 5));
    EXPECT_EQ(store_.GetInt("Unlock_", -999), 4);
    EXPECT_TRUE(log.ContainsPart("TW Error: a doll-house catalog has no name"));
}

// Readable integers survive their bad neighbours: from 3, "x", 7 and 2.5 the list keeps 3 and 7.
// Text that is not JSON, "Data" that is not an array, and a bare array keep nothing. Every case
// logs the key concerned.
TEST_F(ProfileTest, ADamagedUnlockListKeepsWhatCanBeReadAndSaysSo) {
    UserData* profile = StartProfile();
    const auto bed = Catalog("ItemDollHouseData/Bed");
    struct Case {
        const char* stored;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {R"({"Data":[3,"x",7,2.5]})", {3, 7}},
        {"not json at all", {}},
        {R"({"Data":4})", {}},
        {R"([3,7])", {}},
    };
    for (const Case& c : cases) {
        store_.SetString("Unlock_Bed", c.stored);
        // A new capture for each case, so a line logged for an earlier one cannot satisfy this
        // one.
        eng::Log::Capture log;
        // The answer for item 0 is ignored; the check is called for its side effect of loading the
        // list into the cache.
        profile->CheckUnlockData(Item(bed, 0));
        EXPECT_EQ(profile->cacheUnlock(), c.kept) << c.stored;
        EXPECT_TRUE(log.ContainsPart("TW Error: the unlock list under 'Unlock_Bed' is damaged")) << c.stored;
    }
    // The next purchase rewrites a clean list with the ids that survived.
    store_.SetString("Unlock_Bed", R"({"Data":[3,"x"]})");
    profile->CheckUnlockData(Item(bed, 8));
    profile->SaveUnlockData(Item(bed, 8));
    EXPECT_EQ(store_.GetString("Unlock_Bed"), R"({"Data":[3,8]})");
}

// Coins and counters hold at the int limits instead of wrapping.
TEST_F(ProfileTest, SumsHoldAtTheLimitsAndSayWhere) {
    // Adding 2147483647 to 100 would overflow, so the sum stays at the maximum and a line is
    // logged; the minimum works the same way downwards. Going below zero is allowed: 5 and -10
    // give -5. The smallest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const struct {
        int value, delta, sum;
        bool logged;
    } cases[] = {
        {100, 50, 150, false},
        {100, 2147483647, 2147483647, true},
        {2147483647, 1, 2147483647, true},
        {-2147483647 - 1, -1, -2147483647 - 1, true},
        {5, -10, -5, false},
    };
    for (const auto& c : cases) {
        eng::Log::Capture log;
        // The third argument is the label that opens the log line, which tells the reader which
        // sum hit its limit.
        EXPECT_EQ(UserData::Added(c.value, c.delta, "coins"), c.sum) << c.value << " + " << c.delta;
        EXPECT_EQ(log.ContainsPart("TW Error: coins"), c.logged) << c.value << " + " << c.delta;
    }
    UserData::Coin(100);
    UserData::AddCoin(2147483647);
    EXPECT_EQ(UserData::Coin(), 2147483647);
    // Subtracting the maximum from the held balance gives exactly 0, which shows that the limited
    // value was stored and the excess was dropped.
    UserData::AddCoin(-2147483647);
    EXPECT_EQ(UserData::Coin(), 0);
}

}  // namespace
