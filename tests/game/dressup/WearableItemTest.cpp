/*
 * Checks a wearable item from load to purchase to drag and drop, using pages generated by the
 * fixture. The first tests cover the lock state, the coin and advertisement ways of unlocking, and
 * the analytics events and flags an unlock leaves behind. Later ones follow the silhouette, layer,
 * collider and page renders through a pick-up and a drop, and then feed in incomplete content. The
 * last test leaves the generated content aside and walks through the shipped pages. Unlock flags
 * are stored under the item's name, so cases that share a store need fresh names or must delete
 * their keys.
 */
#include "tests/game/dressup/WardrobeFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderTexture.h"
#include "sdk/FirebaseManager.h"

#include <algorithm>
#include <set>

namespace wardrobe_test {
namespace {

class WearableItemTest : public WardrobeFixture {
protected:
    // Events wait in the analytics front until its service is ready; look for them there.
    static bool Sent(const std::string& event) {
        // Without a front the answer is false, so a check that an event was not sent proves
        // something only next to one that another event was.
        auto* front = TallowindSDK::FirebaseManager::Instance();
        if (!front) return false;
        const auto& list = front->ListTempEventFirebase();
        return std::find(list.begin(), list.end(), event) != list.end();
    }
};

// ---- lock state ----

TEST_F(WearableItemTest, LockFollowsPriceAdsAndTheStoredFlag) {
    // An item is locked when it has a price or asks for an advertisement and no flag is stored
    // under its name. When it asks for both, the advertisement badge is the one shown.
    const struct {
        const char* name;
        int price;
        bool ads;
        bool flagStored;
        bool locked;
        const char* badge;  // the badge's root name, or null
    } cases[] = {
        {"FreeNoFlag", 0, false, false, false, nullptr},
        {"FreeWithFlag", 0, false, true, false, nullptr},
        {"CoinLocked", 50, false, false, true, "PriceTag(Clone)"},
        {"CoinBought", 50, false, true, false, nullptr},
        {"AdsLocked", 0, true, false, true, "IconAds(Clone)"},
        {"AdsAndCoin", 30, true, false, true, "IconAds(Clone)"},
    };
    ASSERT_NE(MakeFactory(), nullptr);
    std::vector<ItemSpec> specs;
    for (const auto& c : cases) {
        // Stored before the page is made, so the items find their flags when they start.
        if (c.flagStored) UserData::SetUniqueKey(c.name);
        specs.push_back({c.name, "UPPER", {}, c.price, c.ads});
    }
    ItemSets* set = MakeSet("Casual 2", specs);
    ASSERT_NE(set, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemWearable* item = Item(set, c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsLock(), c.locked);
        eng::GameObject* badge = item->IconLock();
        if (!c.badge) {
            // An unlocked item may have no badge at all or a hidden one; both count as showing
            // none.
            EXPECT_TRUE(!badge || !badge->activeSelf());
        } else {
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->name(), c.badge);
            EXPECT_TRUE(badge->activeSelf());
            EXPECT_EQ(badge->transform()->parent(), item->transform());
        }
    }
}

// ---- buying ----

TEST_F(WearableItemTest, CoinPurchaseSpendsOnlyWhenThePlayerCanPay) {
    const struct {
        int coins;
        bool popupOpens;
        bool unlocked;
        int coinsAfter;
    } cases[] = {{49, true, false, 49}, {50, false, true, 0}, {120, false, true, 70}};
    ASSERT_NE(MakeFactory(), nullptr);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // A name of its own for each round, because a flag stored by an earlier purchase would
        // make the item start unlocked.
        const std::string name = "Skirt" + std::to_string(n++);
        ItemSets* set = MakeSet("Party", {{name, "LOWER", {}, 50}});
        ItemWearable* item = Item(set, name);
        ASSERT_NE(item, nullptr);
        int popups = 0;
        ItemWearable::ShowUnlockView = [&](std::shared_ptr<eng::Sprite> sprite, std::function<void(bool)>) {
            ++popups;
            EXPECT_EQ(sprite, item->Preview());
        };
        // With an argument Coin sets the balance instead of adding to it, so rounds do not carry
        // coins over.
        UserData::Coin(c.coins);
        item->CheckUnlockCondition();
        EXPECT_EQ(popups, c.popupOpens ? 1 : 0);
        EXPECT_EQ(item->IsLock(), !c.unlocked);
        EXPECT_EQ(UserData::Coin(), c.coinsAfter);
        EXPECT_EQ(UserData::CheckUniqueKey(name), c.unlocked);
        EXPECT_EQ(UserData::CheckUniqueKey("Purchase_success"), c.unlocked);
        // This flag is shared by all purchases; left in place, it would satisfy the next round's
        // check even if nothing were written.
        eng::Prefs::DeleteKey("Purchase_success");
    }
}

TEST_F(WearableItemTest, UnlockPopupRewardUnlocksWithoutSpending) {
    ASSERT_NE(MakeFactory(), nullptr);
    ItemSets* set = MakeSet("Party", {{"Gown", "UPPER", {"LOWER"}, 80}});
    ItemWearable* item = Item(set, "Gown");
    ASSERT_NE(item, nullptr);
    // The refused round has to come first, since the item is unlocked after the rewarded one. With
    // 10 coins against a price of 80, both rounds reach the popup.
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        ItemWearable::ShowUnlockView = [&](std::shared_ptr<eng::Sprite>, std::function<void(bool)> done) {
            // Answers within the call, so the result can be checked as soon as
            // CheckUnlockCondition returns.
            done(watched);
        };
        UserData::Coin(10);
        item->CheckUnlockCondition();
        EXPECT_EQ(item->IsLock(), !watched);
        EXPECT_EQ(UserData::Coin(), 10);
        EXPECT_EQ(UserData::CheckUniqueKey("Purchase_by_ads"), watched);
    }
}

TEST_F(WearableItemTest, AnItemForAdsAndCoinsRunsBothBranches) {
    ASSERT_NE(MakeFactory(), nullptr);
    ItemSets* set = MakeSet("Party", {{"Crown", "HEAD", {}, 40, true}});
    ItemWearable* item = Item(set, "Crown");
    ASSERT_NE(item, nullptr);
    // More than the price of 40, so the coin branch can pay and no popup hook is needed.
    UserData::Coin(100);
    eng::Log::Capture log;
    item->CheckUnlockCondition();
    // The advertisement was asked for (and refused with the player's notice: none is loaded here) ...
    EXPECT_TRUE(log.ContainsPart("No Ads Available!")) << ::testing::PrintToString(log.texts());
    // ... and the coin branch bought it anyway.
    EXPECT_FALSE(item->IsLock());
    EXPECT_EQ(UserData::Coin(), 60);
}

TEST_F(WearableItemTest, UnlockEventsNameTheBattleAndTheSet) {
    ASSERT_NE(MakeFactory(), nullptr);
    UserData::BattleCount(4);
    // The case without a battle event must stay first: waiting events are not cleared between
    // cases, so a Buy_battle_4 from the battle scene would still be found afterwards.
    const struct {
        int scene;
        const char* setName;
        const char* battleEvent;  // null: none expected
        const char* setEvent;
    } cases[] = {
        {1, "Casual 2", nullptr, "Buy_item_set_Casual"},
        {2, "Party", "Buy_battle_4", "Buy_item_set_Part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_EQ(eng::SceneManager::sceneCountInBuildSettings(), 3);
        eng::SceneManager::LoadScene(c.scene);
        // Four frames for the scene change to finish. The factory and the page are made after it,
        // so that they belong to the new scene.
        Run(0.25);
        ASSERT_EQ(eng::SceneManager::GetActiveScene().buildIndex, c.scene);
        ASSERT_NE(MakeFactory(), nullptr);
        ItemSets* set = MakeSet(c.setName, {{"Bag", "HAND", {}, 0, true}});
        ItemWearable* item = Item(set, "Bag");
        ASSERT_NE(item, nullptr);
        const int rendersBefore = set->RenderCount();
        // Called directly, so neither the advertisement nor the coin check takes part.
        item->UnlockItem();
        engine_.RunFrames(2);
        EXPECT_EQ(Sent("Buy_battle_4"), c.battleEvent != nullptr);
        EXPECT_TRUE(Sent(c.setEvent));
        // One unlock costs one page render, even though two frames have passed.
        EXPECT_EQ(set->RenderCount(), rendersBefore + 1);
        EXPECT_TRUE(UserData::CheckUniqueKey("Bag"));
        // The next case uses the same item name and would otherwise start with it unlocked.
        eng::Prefs::DeleteKey("Bag");
    }
}

TEST_F(WearableItemTest, ShortSetNames) {
    const struct {
        const char* name;
        // The name up to its first space; without a space the last character is dropped, so
        // "Party" gives "Part" and "A" gives an empty string. The set event names in the test
        // above are built on this.
        const char* shortName;
    } cases[] = {{"Casual 2", "Casual"}, {"Party", "Part"}, {"Summer Fun 3", "Summer"}, {"A", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ItemWearable::ShortSetName(c.name), c.shortName) << c.name;
}

// ---- pick up and put back ----

TEST_F(WearableItemTest, PickUpAndDropShowAndHideTheSilhouetteAndRenderThePage) {
    ASSERT_NE(MakeFactory(), nullptr);
    ItemSets* set = MakeSet("Casual 2", {{"Tee", "UPPER", {}, 0, false, 3, -2}});
    ItemWearable* item = Item(set, "Tee");
    ASSERT_NE(item, nullptr);
    eng::Transform* shadow = item->Silhouette();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->gameObject()->name(), "Slot_Tee");
    EXPECT_FALSE(shadow->gameObject()->activeSelf());
    EXPECT_EQ(item->OriginPos(), (eng::Vector3{3, -2, 0}));

    eng::GameObject* hand = eng::GameObject::Create("Hand");
    // Away from the item's own place at (3, -2), so the position check after the drop shows that
    // it really went back.
    hand->transform()->SetPosition({5, 5, 0});
    // The second round shows that a drop restores everything the next pick-up relies on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int renders = set->RenderCount();
        // The item hangs under the hand before it is told of the pick-up, so its position is no
        // longer its own when the drop has to restore it.
        item->transform()->SetParent(hand->transform());
        item->OnPickUpItem();
        engine_.RunFrames(3);
        EXPECT_TRUE(shadow->gameObject()->activeSelf());
        // Three frames but one more render: the page is drawn on a change, not on each frame.
        EXPECT_EQ(set->RenderCount(), renders + 1);
        EXPECT_EQ(item->gameObject()->layer(), Configs::LAYER_3D_OVERLAY);
        EXPECT_FALSE(item->Collider()->enabled());
        // Gives the growth to 1.2 time to finish. After the drop the scale is compared exactly and
        // only three frames are allowed.
        Run(0.5);
        EXPECT_NEAR(item->transform()->localScale().x, 1.2f, 1e-4f);

        item->DropItem();
        engine_.RunFrames(3);
        EXPECT_FALSE(shadow->gameObject()->activeSelf());
        EXPECT_EQ(set->RenderCount(), renders + 2);
        EXPECT_EQ(item->gameObject()->layer(), Configs::LAYER_2D);
        EXPECT_TRUE(item->Collider()->enabled());
        EXPECT_EQ(item->transform()->position(), (eng::Vector3{3, -2, 0}));
        EXPECT_EQ(item->transform()->localScale(), (eng::Vector3{1, 1, 1}));
    }
    ASSERT_NE(set->Texture(), nullptr);
    EXPECT_EQ(set->Texture()->width(), ItemSets::TEXTURE_WIDTH);
    EXPECT_EQ(set->Texture()->height(), ItemSets::TEXTURE_HEIGHT);
}

// ---- bad content ----

TEST_F(WearableItemTest, BadContentIsLoggedAndSkipped) {
    {
        eng::Log::Capture log;
        ItemSets* empty = MakeSet("Empty", {});
        ASSERT_NE(empty, nullptr);
        // Run again by hand, so the message is certain to be asked for while the capture is open.
        empty->InitSet();
        EXPECT_TRUE(empty->GetAllItem().empty());
        EXPECT_TRUE(log.ContainsPart("TW Error: ItemSets Empty has no items"));
    }
    {
        // Each block opens its own capture, so a message from one cannot satisfy another. This
        // factory lacks the silhouette template, yet the item must still load and know its
        // starting place.
        ASSERT_NE(MakeFactory(false), nullptr);
        eng::Log::Capture log;
        ItemSets* set = MakeSet("Casual 2", {{"Tee", "UPPER"}});
        ItemWearable* item = Item(set, "Tee");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Silhouette(), nullptr);
        EXPECT_TRUE(log.ContainsPart("_silhouette"));
        EXPECT_EQ(item->OriginPos(), (eng::Vector3{0, 0, 0}));
    }
    {
        eng::Log::Capture log;
        ItemSets* set = MakeSet("Party", {{"Orphan", "UPPER", {}, 10}});
        ItemWearable* item = Item(set, "Orphan");
        ASSERT_NE(item, nullptr);
        // Price 10 with 0 coins leads to the popup, and there is none: the item stays locked and
        // the problem is logged.
        ItemWearable::ShowUnlockView = {};
        UserData::Coin(0);
        item->CheckUnlockCondition();
        EXPECT_TRUE(item->IsLock());
        EXPECT_TRUE(log.ContainsPart("TW Error: no unlock popup to open for Orphan"));
    }
}

}  // namespace
}  // namespace wardrobe_test

namespace wardrobe_test {
namespace {

// The shipped wardrobe: every page loads with items, a camera and a title, and every item name
// (its unlock key) is used once.
TEST_F(WearableItemTest, AuthoredPagesAreComplete) {
    // Drops what was loaded from the generated folder before the root moves to the shipped
    // content. The store is still this test's own, so no unlock flag from a player's data can
    // change the locks.
    eng::Resources::Clear();
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    ASSERT_NE(eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/effects/ObjectsManager")), nullptr);
    std::set<std::string> names;
    for (const char* page :
         {"prefabs/sets/Casual", "prefabs/sets/Party", "prefabs/sets/School", "prefabs/sets/Sweet"}) {
        SCOPED_TRACE(page);
        eng::Log::Capture log;
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(page));
        ASSERT_NE(go, nullptr);
        engine_.Frame();
        ItemSets* set = go->GetComponent<ItemSets>();
        ASSERT_NE(set, nullptr);
        EXPECT_FALSE(set->CatalogName().empty());
        EXPECT_NE(set->SetCamera(), nullptr);
        const auto items = set->GetAllItem();
        EXPECT_GE(items.size(), 9u);
        for (ItemWearable* item : items) {
            // The set is kept across all pages, so a name repeated on another page fails too, not
            // just one repeated within a page.
            EXPECT_TRUE(names.insert(item->gameObject()->name()).second) << item->gameObject()->name();
            EXPECT_NE(item->Preview(), nullptr) << item->gameObject()->name();
            EXPECT_NE(item->Silhouette(), nullptr) << item->gameObject()->name();
            // A badge exists exactly when the item is locked; with no flags stored, free items
            // must have none.
            EXPECT_EQ(item->IconLock() != nullptr, item->IsLock()) << item->gameObject()->name();
        }
        // Price tags face the main scene's camera, which this small scene does not have.
        for (const auto& l : log.lines()) {
            if (l.text.find("main camera") == std::string::npos) {
                EXPECT_EQ(l.text.find("TW Error"), std::string::npos) << l.text;
            }
        }
    }
}

}  // namespace
}  // namespace wardrobe_test
