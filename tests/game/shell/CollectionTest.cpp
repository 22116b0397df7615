/*
 * Checks collections in two ways: by playing the collection list in the live main scene, and by
 * loading the collection, page, language and daily-gift assets on a bare engine. The scene tests
 * write unlock keys and saved slots into the preferences, open the list, tap entries by their
 * scene path and compare the three saved slots with what the entries show. The content tests call
 * the data classes directly and hold the assets against one another. Preferences are the state
 * shared by both sides, so they have to be written before the list is opened or the chosen pages
 * are asked for.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Text.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/localization/Localization.h"
#include "game/shell/CollectionDataSO.h"
#include "game/shell/CollectionView.h"
#include "game/shell/DailyRewardSO.h"
#include "game/shell/ItemCollection.h"
#include "game/shell/UIManager.h"
#include "sdk/KitStartup.h"
#include "tests/game/shell/MainSceneFixture.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Slots = std::array<int, 3>;

// The position in the result is the place of a choice and the value is the index of the chosen
// collection, with -1 for a free place. {2, 0, -1} therefore means collection 2 first, collection
// 0 second and no third choice.
Slots SavedSlots() {
    return {UserData::GetCollectionData(0), UserData::GetCollectionData(1), UserData::GetCollectionData(2)};
}

// Writes the key straight into the preferences and tells no view about it. A list that is already
// built takes the key up on its next showing, so tests unlock before Open or close and reopen
// afterwards.
void Unlock(int n) { eng::Prefs::SetInt(CollectionDataSO::UnlockKey(n), 1); }

// The main scene with the collection list opened through the home screen's launcher and its
// entries tapped like a player.
class CollectionTest : public shelltest::MainSceneFixture {
protected:
    // Half a second of stepping lets the list finish appearing before an entry is tapped. A
    // missing view is recorded with EXPECT because ASSERT cannot return from a function with a
    // result, so callers have to check the pointer themselves.
    CollectionView* Open() {
        ui_->ShowCollectionView();
        harness_.Step(0.5);
        CollectionView* view = ui_->CollectionView();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Needs a list that has been opened before. Closing hides the view without destroying it,
    // which is why entry pointers taken earlier still serve after the next Open.
    void Close() {
        ui_->CollectionView()->OnClickHide(false);
        harness_.Step(0.5);
    }
    // Climbs from the view to the scene root and puts each parent's name in front, then adds the
    // fixed route down to the entry. The list must have been opened first, as the view is used
    // without a null check.
    std::string EntryPath(int n) {
        CollectionView* view = ui_->CollectionView();
        std::string path = view->gameObject()->name();
        for (eng::Transform* t = view->transform()->parent(); t; t = t->parent()) {
            path = t->gameObject()->name() + "/" + path;
        }
        return path + "/Panel/Scroll/Viewport/Content/Collection" + std::to_string(n);
    }
    // Returns whether the harness could tap the entry, not whether the entry became chosen. The
    // short step gives the click time to take effect before the slots are read.
    bool TapEntry(int n) {
        const bool tapped = harness_.TapObject(EntryPath(n));
        harness_.Step(0.1);
        return tapped;
    }
    // A child that does not exist and one hidden by itself or by a parent both give false.
    bool Shown(int n, const char* child) {
        eng::GameObject* go = harness_.Find(EntryPath(n) + "/" + child);
        return go && go->activeInHierarchy();
    }
    std::string Page(int n) {
        eng::GameObject* go = harness_.Find(EntryPath(n) + "/Page/Number");
        return go ? go->GetComponent<eng::Text>()->text() : "";
    }
    // Adds each comparison as 0 or 1. The empty default lets an event without a name count as no
    // match instead of raising an error. The log covers the whole test, so counts add up over its
    // steps.
    int EventCount(const std::string& name) {
        int count = 0;
        for (const auto& e : TallowindSDK::KitStartup::EventsJson()) count += e.value("name", "") == name;
        return count;
    }
    static bool TextOnScreen(const std::string& text) { return testsupport::AnyTextSays(text); }
};

TEST_F(CollectionTest, AFourthChoiceDropsTheOldestAndUnchoosingMovesTheRestUp) {
    for (int n = 0; n < 4; ++n) Unlock(n);
    CollectionView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ListItem().size(), 4u);
    EXPECT_EQ(SavedSlots(), (Slots{-1, -1, -1}));

    // One tap and the slots expected right after it. The steps build on each other, so a new one
    // has to start from the slots of the step before it.
    struct Step {
        int tap;
        Slots slots;
    };
    // A new choice goes to the first free place: from {3, -1, -1} a tap on 0 gives {3, 0, -1}.
    // With no place free the list shifts first, so {0, 1, 2} and a tap on 3 give {1, 2, 3}.
    const Step steps[] = {
        {0, {0, -1, -1}}, {1, {0, 1, -1}}, {2, {0, 1, 2}},  // the third choice makes the set full
        {3, {1, 2, 3}},                                     // a fourth drops the first one chosen
        {2, {1, 3, -1}},                                    // unchoosing moves the later ones up
        {1, {3, -1, -1}}, {0, {3, 0, -1}}, {2, {3, 0, 2}},  // full again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "tap " << s.tap);
        ASSERT_TRUE(TapEntry(s.tap));
        EXPECT_EQ(SavedSlots(), s.slots);
        // Turns the slots round to find the place of each entry. After {1, 2, 3} entry 3 has place
        // 2 and must show page number 3, while entry 0 keeps -1 and must show neither its mark nor
        // its page.
        for (int n = 0; n < 4; ++n) {
            int place = -1;
            for (int k = 0; k < 3; ++k) place = s.slots[k] == n ? k : place;
            EXPECT_EQ(view->ListItem()[n]->IsSelected(), place >= 0) << "entry " << n;
            EXPECT_EQ(Shown(n, "Selected"), place >= 0) << "entry " << n;
            EXPECT_EQ(Shown(n, "Page"), place >= 0) << "entry " << n;
            if (place >= 0) {
                EXPECT_EQ(Page(n), std::to_string(place + 1)) << "entry " << n;
            }
        }
    }
    // Eight taps were made, six of them choices, and yet one event of each kind is logged, so
    // repeated choices do not report again.
    EXPECT_EQ(EventCount("Collection_Know"), 1);
    EXPECT_EQ(EventCount("Collection_Use"), 1);
    EXPECT_EQ(EventCount("Collection_Check"), 1);
}

TEST_F(CollectionTest, ALockedEntryShowsItsHintAndOpensOnceItsKeyIsSet) {
    Unlock(0);
    // The notice is raised by hand so that finding it cleared after Open proves that the opening
    // cleared it.
    UserData::IsNotifyNewCollection(true);
    CollectionView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(UserData::IsNotifyNewCollection());  // seen
    EXPECT_FALSE(Shown(0, "Lock"));
    EXPECT_TRUE(Shown(3, "Lock"));
    EXPECT_TRUE(Shown(3, "Shade"));

    // Titles follow the interface language.
    eng::Text* title = harness_.Find(EntryPath(0) + "/Title")->GetComponent<eng::Text>();
    // The same text object is read before and after the language changes, with no frame between,
    // so the title has to be rewritten in place and at once. Language 0 is restored because the
    // hint is compared further down with Detail(), which matches the first column of the language
    // table.
    const std::string english = title->text();
    EXPECT_EQ(english, "Garden Picnic");
    Localization::Instance()->ChangeLanguage(2);
    EXPECT_EQ(title->text(), "Пикник в саду");
    Localization::Instance()->ChangeLanguage(0);
    EXPECT_EQ(title->text(), english);

    // Kept over the closing and reopening below, which works because the list reuses its entries.
    ItemCollection* winter = view->ListItem()[3].get();
    ASSERT_TRUE(TapEntry(3));
    EXPECT_TRUE(TextOnScreen(winter->Data()->Detail()));
    EXPECT_FALSE(winter->IsSelected());
    EXPECT_EQ(SavedSlots(), (Slots{-1, -1, -1}));
    EXPECT_EQ(EventCount("Collection_Use"), 0);

    // The fourteenth daily gift sets the key; the entry opens the next time the list is shown.
    Close();
    Unlock(3);
    Open();
    EXPECT_FALSE(Shown(3, "Lock"));
    EXPECT_TRUE(winter->IsUnlocked());
    ASSERT_TRUE(TapEntry(3));
    EXPECT_TRUE(winter->IsSelected());
    EXPECT_EQ(SavedSlots(), (Slots{3, -1, -1}));
    EXPECT_EQ(EventCount("Collection_Use"), 1);
}

TEST_F(CollectionTest, SavedChoicesComeBackInTheirOwnOrderAndBrokenOnesAreFreed) {
    // The keys to set, the slots as they lie in the preferences before the list is built, and the
    // slots expected once the opening has tidied them.
    struct Case {
        const char* what;
        std::vector<int> unlocked;
        Slots saved;
        Slots after;
    };
    // For saved slots {7, 1, 1} with collection 1 unlocked, 7 lies past the end of the list, the
    // first 1 is kept and the second is a duplicate, which leaves {1, -1, -1}. Dropped values
    // close up, so the order of the surviving choices stays as it was.
    const Case cases[] = {
        {"in their order", {0, 1, 2}, {2, 0, -1}, {2, 0, -1}},
        {"full", {0, 1, 2, 3}, {3, 1, 0}, {3, 1, 0}},
        {"a gap closes", {0, 1}, {-1, 1, 0}, {1, 0, -1}},
        {"beyond the list, and twice", {1}, {7, 1, 1}, {1, -1, -1}},
        {"a locked one", {0}, {2, 0, -1}, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The saved choices are to be read by a newly built list, so the one from the case before
        // is destroyed and a frame run to let it go. The first case finds none.
        if (CollectionView* old = ui_->CollectionView()) {
            eng::Destroy(old->gameObject());
            harness_.Frames(1);
        }
        // Preferences outlive a case, so the earlier keys are cleared first. Otherwise the last
        // case would find collection 2 still unlocked and keep it.
        for (int n = 0; n < 4; ++n) eng::Prefs::SetInt(CollectionDataSO::UnlockKey(n), 0);
        for (int n : c.unlocked) Unlock(n);
        for (int k = 0; k < 3; ++k) UserData::SetCollectionData(k, c.saved[k]);
        CollectionView* view = Open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(SavedSlots(), c.after);
        // Counts the filled places of the expected slots, two for {2, 0, -1}. It has to be an
        // ASSERT, since the loop below uses the positions of the selected list to index the
        // expected slots.
        ASSERT_EQ(view->ListSelected().size(), static_cast<std::size_t>(std::count_if(c.after.begin(), c.after.end(),
                                                                                      [](int v) { return v >= 0; })));
        for (std::size_t k = 0; k < view->ListSelected().size(); ++k) {
            EXPECT_EQ(view->ListSelected()[k]->Data()->Index(), c.after[k]);
            EXPECT_EQ(Page(c.after[k]), std::to_string(k + 1));
        }
        Close();
    }
    EXPECT_EQ(EventCount("Collection_Check"), 1);  // once per installation, not per opening
}

// The content on its own: the collections, their pages and the daily row, on a bare engine.
class CollectionContentTest : public ::testing::Test {
protected:
    // Types are registered and the content root is set before a test loads its first prefab. The
    // headless device is checked with EXPECT because ASSERT cannot be used in a constructor.
    CollectionContentTest() : engine_(std::make_unique<eng::FixedStepClock>(0.1)) {
        store_ = std::make_unique<eng::PreferenceStore>(dir_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        RegisterAllTypes();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    }
    // The body runs before the members are destroyed, so Prefs lets go of the store while it still
    // exists and the cached resources are dropped while the engine is still there.
    ~CollectionContentTest() override {
        eng::Prefs::SetStore(nullptr);
        eng::Resources::Clear();
    }
    // The wearable items of a page, read from a live copy.
    std::vector<std::string> ItemNames(const std::shared_ptr<eng::Prefab>& page) {
        std::vector<std::string> names;
        eng::GameObject* go = eng::Instantiate(page);
        // A page that gives no copy and a copy without the component end alike: a failure naming
        // the page is recorded and an empty list returned, so the caller goes on to its next page.
        ItemSets* set = go ? go->GetComponent<ItemSets>() : nullptr;
        EXPECT_NE(set, nullptr) << (page ? page->path() : "no page");
        if (!set) return names;
        for (ItemWearable* item : set->GetAllItem()) names.push_back(item->gameObject()->name());
        eng::Destroy(go);
        return names;
    }

    // Members are destroyed in reverse order, so the folder holding prefs.db outlives the store
    // that uses it.
    wt_test::TempFolder dir_{"collection"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
};

TEST_F(CollectionContentTest, EachCollectionBringsItsOwnPageOfWearablesAndFourLanguages) {
    const auto& collections = CollectionDataSO::CollectionData();
    ASSERT_GE(collections.size(), 4u);
    const auto text =
        eng::FileUtil::ReadFile(std::filesystem::path(WT_TEST_CONTENT_DIR) / "localization/LanguageData.txt");
    ASSERT_TRUE(text);
    const Localization::LanguageList table = Localization::ParseTable(*text, "LanguageData");

    // Starts with the items of the four base pages and then takes in those of the collections. An
    // insert that finds its name already there fails, which catches a clash with a base page as
    // well as one between two collections.
    std::set<std::string> names;
    for (const char* base : {"Casual", "Party", "School", "Sweet"}) {
        for (const std::string& n : ItemNames(eng::Resources::Load<eng::Prefab>(std::string("prefabs/sets/") + base))) {
            names.insert(n);
        }
    }
    for (std::size_t i = 0; i < collections.size(); ++i) {
        const CollectionDataSO& c = *collections[i];
        SCOPED_TRACE(c.Title());
        EXPECT_EQ(c.Index(), static_cast<int>(i));
        EXPECT_NE(c.Preview(), nullptr);
        EXPECT_NE(c.Bg(), nullptr);
        ASSERT_FALSE(c.ItemSets().empty());
        for (const auto& page : c.ItemSets()) {
            const std::vector<std::string> items = ItemNames(page);
            EXPECT_GE(items.size(), 6u);
            EXPECT_LE(items.size(), 10u);
            for (const std::string& n : items) EXPECT_TRUE(names.insert(n).second) << n << " is not unique";
        }
        // Both rows are checked against the table's bounds before they index it. The first
        // language of a row must also equal the text in the asset itself.
        for (int row : {c.TitleId(), c.DetailId()}) {
            ASSERT_GE(row, 0);
            ASSERT_LT(row, static_cast<int>(table.languageData.size()));
            const auto& langs = table.languageData[row].stringData;
            ASSERT_EQ(langs.size(), 4u);
            for (const std::string& s : langs) EXPECT_FALSE(s.empty()) << "row " << row;
        }
        EXPECT_EQ(table.languageData[c.TitleId()].stringData[0], c.Title());
        EXPECT_EQ(table.languageData[c.DetailId()].stringData[0], c.Detail());
    }
}

TEST_F(CollectionContentTest, TheBookGetsThePagesOfTheChosenCollectionsInPlaceOrder) {
    const auto& collections = CollectionDataSO::CollectionData();
    // The cases below index collections up to 3, so a shorter list has to stop the test here.
    ASSERT_GE(collections.size(), 4u);
    // Joins the pages of the given collections in the order given, keeping the pages of one
    // collection together. {2, 0} therefore lists the pages of 2 before those of 0.
    auto pagesOf = [&](std::initializer_list<int> ns) {
        std::vector<std::string> paths;
        for (int n : ns) {
            for (const auto& p : collections[n]->ItemSets()) paths.push_back(p->path());
        }
        return paths;
    };
    struct Case {
        const char* what;
        Slots saved;
        std::vector<std::string> pages;
    };
    // No list is opened here to tidy the slots, so ChosenItemSets has to skip gaps, repeats and
    // indexes past the end itself: {1, 1, 42} yields the pages of collection 1 once. No unlock key
    // is set either, so the result does not depend on one.
    const Case cases[] = {
        {"none chosen", {-1, -1, -1}, {}},
        {"place order", {2, 0, -1}, pagesOf({2, 0})},
        {"all three", {3, 1, 2}, pagesOf({3, 1, 2})},
        {"a gap", {-1, 1, -1}, pagesOf({1})},
        {"twice and beyond the list", {1, 1, 42}, pagesOf({1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < 3; ++k) UserData::SetCollectionData(k, c.saved[k]);
        std::vector<std::string> got;
        for (const auto& p : CollectionDataSO::ChosenItemSets()) got.push_back(p->path());
        EXPECT_EQ(got, c.pages);
    }
}

TEST_F(CollectionContentTest, TheDailyRowHasFourteenDaysWhoseSpecialGiftsOpenRealCollections) {
    std::set<std::string> keys;
    // Days count from 1 and the asset names are padded to two digits, so day 3 is
    // DailyReward/Day03. A special day needs a key that no earlier day used; an ordinary day needs
    // a value above zero.
    for (int day = 1; day <= Configs::TOTAL_REWARD; ++day) {
        const auto data = eng::Resources::Load<DailyRewardSO>(fmt::format("DailyReward/Day{:02}", day));
        ASSERT_NE(data, nullptr) << day;
        if (data->IsSpecial())
            EXPECT_TRUE(keys.insert(data->KeyUnlocked()).second) << day;
        else
            EXPECT_GT(data->Value(), 0) << day;
    }
    EXPECT_GE(keys.size(), 2u);
    // The match goes one way: a gift's key must belong to a collection, but a collection may have
    // no gift.
    std::set<std::string> collectionKeys;
    for (const auto& c : CollectionDataSO::CollectionData()) collectionKeys.insert(c->UnlockKey());
    for (const std::string& key : keys) EXPECT_TRUE(collectionKeys.count(key)) << key;
}

}  // namespace
