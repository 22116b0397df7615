/*
 * Checks the doll house from the player's side: which rooms open, how the camera and panel move,
 * what the tabs list, how entries are paid for and what is left after a restart. Most tests load
 * the main scene alone with a small profile, enter, open a room, act, and compare the live objects
 * with the profile and the saved files. A table of cases covers the ways of paying for an entry.
 * The last test boots the whole game twice on one data folder, so that the second run has just the
 * saved state to go by. Time is stepped by hand, so each wait has to cover the animation before
 * it.
 */
#include "engine/core/Log.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Text.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/shell/UnlockView.h"
#include "tests/game/dollhouse/DollHouseFixture.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>

namespace {

using namespace housetest;

class DollHouseScreenTest : public MainHouseFixture {};

TEST_F(DollHouseScreenTest, RoomsOpenByTheSavedIndexAtOnceAndByLevelAfterTheirAnimation) {
    // The level is ahead of the saved index: two rooms are already open, and level 6 is enough for
    // rooms 2 and 3 as well, so both have an animation due.
    Start({{"CurrentLevel", 6}, {"index_unlock", 2}});
    ASSERT_TRUE(player_.Ui()->Interacable);
    ASSERT_TRUE(harness_.Command("click type:UIManager._btnBuild").value("ok", false));
    // Rooms below the saved index open at once; the rest wait for the camera.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(player_.Room(r)->IsLocked(), r >= 2) << r;
    EXPECT_EQ(UserData::LevelUnLockNextRoom(), 6) << "the next room is room 3";
    harness_.Step(1.1);
    for (int r = 0; r < 6; ++r) {
        // A room stays locked while its animation runs, so rooms 2 and 3 are unlocking and locked
        // at once.
        EXPECT_EQ(player_.Room(r)->IsUnlocking(), r == 2 || r == 3) << r;
        EXPECT_EQ(player_.Room(r)->IsLocked(), r >= 2) << r;
    }
    // The saved index moves to 4 as soon as the animations have begun, before the covers are gone.
    EXPECT_EQ(UserData::IndexUnlockRoom(), 4);
    // Outlasts the unlock animation; from here on only rooms 4 and 5 are locked.
    harness_.Step(2.1);
    for (int r = 0; r < 6; ++r) {
        EXPECT_FALSE(player_.Room(r)->IsUnlocking()) << r;
        EXPECT_EQ(player_.Room(r)->IsLocked(), r >= 4) << r;
    }

    // A locked room's cover, with its caption, takes the tap that would open it.
    ASSERT_NE(player_.Room(4)->_text.get(), nullptr);
    EXPECT_EQ(player_.Room(4)->_text->text(), "Opens at level 8");
    EXPECT_EQ(player_.Room(5)->_text->text(), "Opens at level 10");
    // True means that the tap was delivered, not that the room opened; the checks below show that
    // no room was selected and that rooms still take taps.
    EXPECT_TRUE(player_.TapRoom(4));
    harness_.Step(0.2);
    EXPECT_EQ(player_.House()->RoomSelected(), nullptr);
    EXPECT_TRUE(player_.House()->isClickRoom);
}

TEST_F(DollHouseScreenTest, ARoomTappedWhileTheCameraPansIsIgnored) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
    ASSERT_TRUE(harness_.Command("click type:UIManager._btnBuild").value("ok", false));
    // Enter would wait out the whole pan, so the button is clicked directly and time stops at 0.9
    // s, short of the 1.1 s Enter allows.
    harness_.Step(0.9);  // the pan is nearly over: the room is on screen
    ASSERT_FALSE(player_.Ui()->Interacable);
    EXPECT_TRUE(player_.TapRoom(0));
    EXPECT_EQ(player_.House()->RoomSelected(), nullptr);
    EXPECT_TRUE(player_.House()->isClickRoom);
    // The ignored tap must leave no event behind either, so the count is exactly 1 after the real
    // opening below.
    EXPECT_EQ(CountEvents("Dollhouse_room_0"), 0);
    // Brings the total to 1.2 s, past the end of the pan, and the same room now opens.
    harness_.Step(0.3);
    ASSERT_TRUE(player_.OpenRoom(0));
    EXPECT_EQ(CountEvents("Dollhouse_room_0"), 1);
}

TEST_F(DollHouseScreenTest, OpeningARoomZoomsInRaisesThePanelAndDoneGoesBack) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
    ASSERT_TRUE(player_.Enter());
    const eng::Camera* cam = CameraController::Instance()->Cam_DollHouse.get();
    ASSERT_NE(cam, nullptr);
    // Puts the tutorial up so that the check below proves that opening a room takes it down.
    player_.House()->ActiveTut(true);
    ASSERT_TRUE(player_.OpenRoom(1));
    // The camera stops are listed by room index: zoom and position of the open room come from the
    // entry with its number.
    const DataMoveCamera& stop = player_.House()->ListDataMoveCamera[1];
    EXPECT_NEAR(cam->orthographicSize(), stop.FOV, 1e-3f);
    EXPECT_NEAR(cam->transform()->localPosition().x, stop.PosMoveCamera.x, 1e-3f);
    EXPECT_NEAR(cam->transform()->localPosition().y, stop.PosMoveCamera.y, 1e-3f);
    EXPECT_NEAR(player_.Panel()->transform()->localPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(player_.House()->IsTutShown());
    EXPECT_FALSE(player_.House()->isClickRoom);
    EXPECT_FALSE(Shown(player_.Ui()->BtnBack() ? player_.Ui()->BtnBack()->gameObject() : nullptr));
    EXPECT_FALSE(Shown(player_.Ui()->TxtTab()));
    EXPECT_TRUE(Shown(player_.PanelChild("BtnPutDoll")));
    // One tab per category of the room, the first chosen; its piece pulses.
    const auto& tabs = player_.Panel()->ListTab();
    // Room 1 has four categories; tabs beyond the fourth stay in the list but hidden.
    for (std::size_t t = 0; t < tabs.size(); ++t) EXPECT_EQ(Shown(tabs[t]->gameObject()), t < 4) << t;
    EXPECT_EQ(player_.Panel()->SelectedTab(), tabs[0].get());
    EXPECT_EQ(player_.Room(1)->ItemSelected.get(), player_.Piece(1, 0));
    EXPECT_TRUE(player_.Piece(1, 0)->IsPulsing());
    // For a piece, locked means that it takes no part in decorating. Opening room 1 frees its four
    // pieces and leaves the five of room 0 locked; Done locks the four again.
    for (int id = 0; id < 4; ++id) EXPECT_FALSE(player_.Piece(1, id)->IsLock()) << id;
    for (int id = 0; id < 5; ++id) EXPECT_TRUE(player_.Piece(0, id)->IsLock()) << "room 0 is not being decorated";

    ASSERT_TRUE(player_.Done());
    // Done has to undo each change that opening made: zoom, camera height, panel, taps, pulse,
    // piece locks, caption and buttons.
    EXPECT_NEAR(cam->orthographicSize(), CameraController::DOLL_HOUSE_CAM_SIZE, 1e-3f);
    EXPECT_NEAR(cam->transform()->localPosition().y, CameraController::DOLL_HOUSE_CAM_POS.y, 1e-3f);
    EXPECT_NEAR(player_.Panel()->transform()->localPosition().y, DollHouseScene::PANEL_HIDDEN_Y, 1e-3f);
    EXPECT_TRUE(player_.House()->isClickRoom);
    EXPECT_FALSE(player_.Piece(1, 0)->IsPulsing());
    for (int id = 0; id < 4; ++id) EXPECT_TRUE(player_.Piece(1, id)->IsLock()) << id;
    EXPECT_TRUE(Shown(player_.Ui()->TxtTab())) << "the caption comes back half a second after done";
    EXPECT_TRUE(Shown(player_.Ui()->BtnBack() ? player_.Ui()->BtnBack()->gameObject() : nullptr));
    EXPECT_FALSE(Shown(player_.PanelChild("BtnPutDoll")));
}

TEST_F(DollHouseScreenTest, EveryTabListsItsCategorysVariantsForTheRoomInThePiecesOrder) {
    // With all six rooms open in the profile, none has an unlock animation to wait for.
    Start({{"CurrentLevel", 10}, {"index_unlock", 6}});
    ASSERT_TRUE(player_.Enter());
    for (int room = 0; room < 6; ++room) {
        SCOPED_TRACE(fmt::format("room {}", room));
        ASSERT_TRUE(player_.OpenRoom(room));
        const RoomController* r = player_.Room(room);
        for (std::size_t t = 0; t < r->ListCatalogInRoom().size(); ++t) {
            ASSERT_TRUE(player_.ClickTab(static_cast<int>(t)));
            const auto& listed = player_.Panel()->ListItemData();
            EXPECT_GE(listed.size(), 4u);
            EXPECT_EQ(player_.EntryCount(), static_cast<int>(listed.size())) << "extra entries are hidden";
            // Clicking a tab also selects the piece of that category, so the piece is read after
            // the click, for each tab anew.
            const ItemDollHouse* piece = r->ItemSelected.get();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->Catalog()->AssetName(), r->ListCatalogInRoom()[t]->AssetName());
            // The lists are compared element by element, so the order counts. An entry's position
            // is therefore the variant index that gets saved.
            EXPECT_EQ(piece->ListItemDollHouseSO(), listed);
        }
        ASSERT_TRUE(player_.Done());
    }
}

TEST_F(DollHouseScreenTest, OpeningARoomAlwaysRebuildsTheListOfItsFirstTab) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(0));
    // Entry 2 is the bed variant sold for coins, still locked in this profile.
    ItemPreview* coinEntry = player_.Entry(2);
    ASSERT_NE(coinEntry, nullptr);
    ASSERT_TRUE(coinEntry->IsLock());
    ASSERT_TRUE(player_.Done());

    // Bought elsewhere meanwhile (the same unlock list): the same first tab shows it unlocked.
    UserData* profile = UserData::Instance();
    ASSERT_TRUE(profile);
    ASSERT_FALSE(profile->CheckUnlockData(coinEntry->ItemSO()));
    // Unlocks the variant in the profile directly, without the panel hearing of it. The same tab
    // is chosen again on reopening, so a panel that kept its list for an unchanged tab would still
    // show the lock.
    profile->SaveUnlockData(coinEntry->ItemSO());
    ASSERT_TRUE(player_.OpenRoom(0));
    EXPECT_EQ(player_.Panel()->SelectedTab(), player_.Panel()->ListTab()[0].get());
    // Fetched again instead of using the earlier pointer, since the list has been rebuilt.
    EXPECT_FALSE(player_.Entry(2)->IsLock());
    ASSERT_TRUE(player_.Done());

    // Another room's first tab replaces the list, entries reused.
    ASSERT_TRUE(player_.OpenRoom(1));
    EXPECT_EQ(player_.Panel()->ListItemData(), player_.Piece(1, 0)->ListItemDollHouseSO());
}

TEST_F(DollHouseScreenTest, TappingAPieceInTheOpenRoomChoosesItAndItsTab) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}});
    ASSERT_TRUE(player_.Enter());
    // In the house view the piece does not answer; the tap opens the room around it.
    ASSERT_TRUE(player_.TapPiece(0, 2));
    harness_.Step(1.1);
    ASSERT_EQ(player_.House()->RoomSelected(), player_.Room(0));
    EXPECT_EQ(player_.Room(0)->ItemSelected.get(), player_.Piece(0, 0)) << "the first tab's piece";
    ASSERT_TRUE(player_.TapPiece(0, 2));
    EXPECT_EQ(player_.Room(0)->ItemSelected.get(), player_.Piece(0, 2));
    EXPECT_TRUE(player_.Piece(0, 2)->IsPulsing());
    EXPECT_FALSE(player_.Piece(0, 0)->IsPulsing());
    // Selection runs both ways: a tab chooses its piece, and here the piece moves the panel to its
    // own tab and list.
    EXPECT_EQ(player_.Panel()->SelectedTab()->Catalog()->AssetName(), "Cabinet");
    EXPECT_EQ(player_.Panel()->ListItemData(), player_.Piece(0, 2)->ListItemDollHouseSO());
    ASSERT_NE(player_.Panel()->SelectedPreview(), nullptr);
    EXPECT_EQ(player_.Panel()->SelectedPreview()->IdSprite(), 0) << "the piece's variant is the chosen entry";
}

// Choosing entries of the bedroom's bed: 0 and 1 free, 2 for 150 coins, 3 for an advertisement.
struct ChooseCase {
    const char* name;
    int coins;
    int entry;
    // None awaits no advertisement, Early closes it before the reward is earned, and Watched sees
    // it through to the reward.
    enum { None, Early, Watched } ad;
    int chosenAfter;  // the entry chosen afterwards, the one the bed shows
    bool recorded;    // the choice was written to the placements file
    int coinsAfter;
    bool unlockViewShown;
};

// Takes the scene set-up from the screen fixture and one row of the table as its parameter; each
// row is a test with a fresh scene.
class DollHouseChooseTest : public DollHouseScreenTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(DollHouseChooseTest, ALockedEntryIsChosenOnlyOncePaidFor) {
    const ChooseCase& c = GetParam();
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}, {"Coin", c.coins}});
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(0));
    const auto file = harness_.dataDir() / "configItem.json";
    ItemPreview* entry = player_.Entry(c.entry);
    ASSERT_NE(entry, nullptr);
    // Held from before the click, so that the price type and unlock state can be checked for the
    // entry clicked even when another one stays chosen.
    const std::shared_ptr<ItemDollHouseSO> variant = entry->ItemSO();
    ASSERT_TRUE(player_.ClickEntry(c.entry));
    if (c.ad != ChooseCase::None) {
        ASSERT_TRUE(harness_.WatchFullScreenAd(c.ad == ChooseCase::Watched, 10));
    }
    harness_.Step(0.2);

    EXPECT_EQ(player_.Panel()->SelectedPreview(), player_.Entry(c.chosenAfter));
    // Exactly one entry may be selected, whether the choice went through or was refused.
    for (int i = 0; i < player_.EntryCount(); ++i) EXPECT_EQ(player_.Entry(i)->IsSelected(), i == c.chosenAfter) << i;
    EXPECT_EQ(player_.Variant(0, 0), c.chosenAfter);
    EXPECT_EQ(UserData::Coin(), c.coinsAfter);
    // A refused or repeated choice writes nothing, and the missing file reads as "". An accepted
    // one leaves a single placement: entry 1 gives Id 0, IdSprite 1, IdRoom 0. The doubled braces
    // are fmt's way to print one.
    EXPECT_EQ(ReadText(file),
              c.recorded ? fmt::format(R"({{"ListDataToJson":[{{"Id":0,"IdSprite":{},"IdRoom":0}}]}})", c.entry) : "");
    // A free entry can be chosen without entering the unlock list. Entry 1 ends up chosen but has
    // no lock type, so paid is false; entry 2 with 149 coins isn't chosen at all, so it is false
    // there too.
    const bool paid = c.chosenAfter == c.entry && variant->typeLock() != Configs::TYPE_LOCK::NONE;
    EXPECT_EQ(UserData::Instance()->CheckUnlockData(variant), paid);
    EXPECT_EQ(entry->IsLock(), variant->typeLock() != Configs::TYPE_LOCK::NONE && !paid);
    const UnlockView* unlock = player_.Ui()->UnlockView();
    EXPECT_EQ(unlock && unlock->gameObject()->activeInHierarchy(), c.unlockViewShown);
    // The buy event belongs to coin purchases: entry 2 paid for gives 1, while entry 3 earned by
    // an advertisement gives 0.
    EXPECT_EQ(CountEvents("DollHouse_buy_0"), paid && c.entry == 2 ? 1 : 0);
}

// The price of 150 is tried from both sides: 150 leaves 0, 400 leaves 250, and 149 stays 149 and
// brings up the unlock view. Closing the advertisement early keeps entry 0 chosen. The lambda
// turns each row's name into the test's name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, DollHouseChooseTest,
    ::testing::Values(ChooseCase{"TheChosenEntryAgainDoesNothing", 0, 0, ChooseCase::None, 0, false, 0, false},
                      ChooseCase{"AFreeEntry", 0, 1, ChooseCase::None, 1, true, 0, false},
                      ChooseCase{"ExactlyThePrice", 150, 2, ChooseCase::None, 2, true, 0, false},
                      ChooseCase{"MoreThanThePrice", 400, 2, ChooseCase::None, 2, true, 250, false},
                      ChooseCase{"OneCoinShort", 149, 2, ChooseCase::None, 0, false, 149, true},
                      ChooseCase{"AnAdvertisementClosedEarly", 500, 3, ChooseCase::Early, 0, false, 500, false},
                      ChooseCase{"AnAdvertisementWatched", 500, 3, ChooseCase::Watched, 3, true, 500, false}),
    [](const ::testing::TestParamInfo<ChooseCase>& info) { return std::string(info.param.name); });

TEST_F(DollHouseScreenTest, ACoinPurchaseShortOfCoinsIsUnlockedByTheUnlockViewsAdvertisementWithoutPaying) {
    Start({{"CurrentLevel", 2}, {"index_unlock", 2}, {"Coin", 20}});
    ASSERT_TRUE(player_.Enter());
    ASSERT_TRUE(player_.OpenRoom(0));
    // Costs more than the 20 coins in the profile, so the click leads to the unlock view instead
    // of a purchase.
    ItemPreview* entry = player_.Entry(4);
    ASSERT_TRUE(player_.ClickEntry(4));
    const UnlockView* view = player_.Ui()->UnlockView();
    ASSERT_TRUE(view && view->gameObject()->activeInHierarchy());
    // Nothing is chosen while the view is open; the selection follows once the reward is earned.
    EXPECT_FALSE(entry->IsSelected());
    harness_.Step(1.0);  // the view's entrance
    ASSERT_TRUE(harness_.Command("click type:UnlockView._btnReward").value("ok", false));
    ASSERT_TRUE(harness_.WatchFullScreenAd(true, 10));
    harness_.Step(1.0);
    EXPECT_TRUE(entry->IsSelected());
    EXPECT_FALSE(entry->IsLock());
    EXPECT_EQ(player_.Variant(0, 0), 4);
    // The advertisement replaces the price, so the coins that were too few remain untouched.
    EXPECT_EQ(UserData::Coin(), 20);
    EXPECT_TRUE(UserData::Instance()->CheckUnlockData(entry->ItemSO()));
}

// A level-6 player decorates two rooms, puts a photograph up and comes back after a restart.
class DollHousePlayThrough : public ::testing::Test {
protected:
    // Names no scene, so the game starts from its beginning. The folder belongs to the fixture,
    // which lets two harnesses run one after the other on the same saved data.
    GameHarness::Options Options() const {
        GameHarness::Options o;
        o.adsJson = kQuickAds;
        o.dataDir = dir_.path();
        return o;
    }

    // The whole game from its first scene to the home screen of a returning player.
    static void BootHome(GameHarness& h) {
        RegisterBootTypes();
        // Polled on every step, and not a pure test: it also closes any full-screen advertisement
        // in the way, as the home screen can't settle behind one.
        const auto settled = [&] {
            if (h.ads() && h.ads()->IsFullScreenShowing()) h.WatchFullScreenAd(false, 10);
            const GameManager* boot = GameManager::Instance();
            const UIManager* ui = UIManager::Instance();
            return boot && ui && boot->IsHome() && !boot->IsLoading && ui->Interacable && !ui->IsShowSplash() &&
                   !ui->IsShowPopup && DollHouseController::Instance();
        };
        ASSERT_TRUE(h.StepUntil(settled, 40));
        h.Step(2.0);  // the diary's own opening moves
        // The opening moves can take input away again or raise a popup, so the same condition has
        // to hold a second time.
        ASSERT_TRUE(h.StepUntil(settled, 10));
        HousePlayer player(h);
        ASSERT_TRUE(player.AwaitRewarded());
    }

    // Everything a restart must keep, gathered in one value. The defaulted comparison covers each
    // member, so a field added here is compared too.
    struct Look {
        std::vector<std::vector<int>> variants;
        std::vector<bool> dolls;
        int coins = 0;
        std::string configItem, listDoll, unlockBed, unlockSofa;
        bool operator==(const Look&) const = default;
    };

    static Look LookOf(HousePlayer& p, const std::filesystem::path& dir) {
        Look l;
        for (int r = 0; r < 6; ++r) {
            l.variants.emplace_back();
            for (int id = 0; id < static_cast<int>(p.Room(r)->ListItem().size()); ++id) {
                l.variants.back().push_back(p.Variant(r, id));
            }
            // A doll counts only when the room is marked as having one and also has its picture,
            // so a flag restored without the photograph shows up as a difference.
            l.dolls.push_back(p.Room(r)->IsHasDoll && p.Room(r)->SpriteDoll() != nullptr);
        }
        l.coins = UserData::Coin();
        l.configItem = ReadText(dir / "configItem.json");
        l.listDoll = ReadText(dir / "listDollData.json");
        l.unlockBed = eng::Prefs::GetString("Unlock_Bed", "");
        l.unlockSofa = eng::Prefs::GetString("Unlock_Sofa", "");
        return l;
    }

    // Outlives both harnesses; the second run finds here what the first one saved.
    wt_test::TempFolder dir_{"house"};
};

TEST_F(DollHousePlayThrough, ALevelSixPlayerDecoratesTwoRoomsAndFindsThemAsLeftAfterARestart) {
    // A photograph of a finished doll, as the story's ending saves it.
    {
        // Written before the game boots, which then loads it into the photograph list; the size
        // check after booting relies on it.
        eng::PixelImage photo(60, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 60; ++x) photo.SetPixel(x, y, eng::Color(0.97f, 0.66f, 0.77f, 1.0f));
        std::filesystem::create_directories(dir_ / "CaptureImage");
        ASSERT_TRUE(photo.SavePNG((dir_ / "CaptureImage/CameraScreenShot0.png").string()));
    }
    // Declared outside the block: the closing brace destroys the first harness, which is the
    // restart, and the snapshot has to survive it.
    Look left;
    {
        GameHarness h(Options());
        // Three rooms are open and the next one is due at level 6, so exactly room 3 unlocks on
        // entering. The 200 coins pay for the bed at 150 and leave 50.
        h.PrepareProfile({{"CurrentLevel", 6},
                          {"ModelIndex", 1},
                          {"Coin", 200},
                          {"Unlock_", 1},
                          {"index_unlock", 3},
                          {"levelUnlockNextRoom", 6},
                          {"Dollhouse_tap", 1},
                          {"click_doll_house", 1}});
        BootHome(h);
        HousePlayer p(h);
        ASSERT_TRUE(GameManager::Instance()->NotiDollHouseActive()) << "level 6 reaches the next room";
        ASSERT_EQ(GameManager::Instance()->ListSpriteDoll.size(), 1u);

        ASSERT_TRUE(p.Enter());
        // Entering the house clears the notice that a room is waiting.
        EXPECT_FALSE(GameManager::Instance()->NotiDollHouseActive());
        for (int r = 0; r < 6; ++r) EXPECT_EQ(p.Room(r)->IsLocked(), r >= 3) << r;
        EXPECT_TRUE(p.Room(3)->IsUnlocking()) << "room 3 plays its unlock";
        h.Step(2.1);
        for (int r = 0; r < 6; ++r) EXPECT_EQ(p.Room(r)->IsLocked(), r >= 4) << r;

        // The bedroom's bed bought with coins.
        ASSERT_TRUE(p.OpenRoom(0));
        ASSERT_TRUE(p.ClickEntry(2));
        EXPECT_EQ(UserData::Coin(), 50);
        EXPECT_EQ(p.Variant(0, 0), 2);
        ASSERT_TRUE(p.Done());

        // The living room's sofa through a rewarded advertisement, then the photograph.
        ASSERT_TRUE(p.OpenRoom(3));
        // The purchase below needs a rewarded advertisement, so its readiness is checked again
        // after the visit to the first room.
        ASSERT_TRUE(p.AwaitRewarded());
        ASSERT_TRUE(p.ClickEntry(3));
        ASSERT_TRUE(h.WatchFullScreenAd(true, 10));
        h.Step(0.2);
        EXPECT_EQ(p.Variant(3, 0), 3);
        ASSERT_TRUE(p.ClickTab(3));
        ASSERT_TRUE(p.ClickEntry(1));
        EXPECT_EQ(p.Variant(3, 3), 1);
        ASSERT_TRUE(p.PutDoll());
        EXPECT_TRUE(p.Room(3)->IsHasDoll);
        ASSERT_TRUE(p.Done());
        EXPECT_EQ(CountEvents("Dollhouse_room_0"), 1);
        EXPECT_EQ(CountEvents("Dollhouse_room_3"), 1);
        EXPECT_EQ(CountEvents("DollHouse_buy_0"), 1);
        // Taken while the harness is alive, since it reads the rooms as well as the files.
        left = LookOf(p, dir_.path());
    }
    // Placements stand in the order in which they were chosen: the bed, then the sofa, then the
    // fourth tab's piece of room 3.
    EXPECT_EQ(
        left.configItem,
        R"({"ListDataToJson":[{"Id":0,"IdSprite":2,"IdRoom":0},{"Id":0,"IdSprite":3,"IdRoom":3},{"Id":3,"IdSprite":1,"IdRoom":3}]})");
    // The position in the list is the photograph and the value its room: [3] puts photograph 0
    // into room 3, which is why DollInRoom(3) gives 0 after the restart.
    EXPECT_EQ(left.listDoll, R"({"ListIndexDollInRoom":[3]})");

    // No profile is prepared this time, so whatever matches below was restored from the first run.
    GameHarness h(Options());
    BootHome(h);
    HousePlayer p(h);
    ASSERT_TRUE(p.Enter());
    EXPECT_EQ(LookOf(p, dir_.path()), left);
    EXPECT_EQ(UserData::DollInRoom(3), 0);
    EXPECT_EQ(UserData::CountOfDoll(), 1);
    // The first run began at 3 and raised the index when room 3 opened; the new value must have
    // been saved.
    EXPECT_EQ(UserData::IndexUnlockRoom(), 4);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(p.Room(r)->IsLocked(), r >= 4) << "opened rooms stay open: " << r;
    // The bought variants are still the player's.
    ASSERT_TRUE(p.OpenRoom(0));
    EXPECT_FALSE(p.Entry(2)->IsLock());
    EXPECT_TRUE(p.Entry(2)->IsSelected());
}

}  // namespace
