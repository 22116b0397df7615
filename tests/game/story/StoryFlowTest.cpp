#include <gtest/gtest.h>

#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/MkCheeks.h"
#include "game/dressup/ModelController.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "sdk/services/AdNetwork.h"
#include "tests/game/story/StoryPlayer.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using json = nlohmann::ordered_json;

class StoryFlowTest : public ::testing::Test, protected StoryPlayer {};

// A new player from the loading screen to the second story: doll selection, the book's tutorial,
// the photograph pasted into the stage, the script, the capture, the narration, the reward and
// the page turn.
TEST_F(StoryFlowTest, AFreshProfilePlaysTheFirstStoryToThePageTurn) {
    eng::Log::Capture log;
    Boot();
    ASSERT_TRUE(Until([this] { return Game() && Game()->SelectModel() && Game()->SelectModel()->IsCheckSelect(); }, 20))
        << "loading ends in the doll selection";
    EXPECT_FALSE(GameManager::Instance()->IsHome());
    EXPECT_FALSE(Ui()->BtnNextStory()->gameObject()->activeInHierarchy()) << "no home controls in the first story";
    SelectModel* select = Game()->SelectModel();

    // Card 2 is tapped as it scrolls past; the choice is stored before the tear.
    PaperTear* card = select->ListModel()[2].get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Until(
        [card] {
            const auto p = ScreenPoint::Of(*card->gameObject());
            return p && p->x > 100 && p->x < 440;
        },
        20));
    ASSERT_TRUE(Click(card->gameObject()));
    ASSERT_EQ(select->SelectedPaper(), card);
    EXPECT_EQ(UserData::ModelIndex(), 2);
    ModelController* chosen = select->SelectedModel();
    ASSERT_NE(chosen, nullptr);

    // Swipe down to tear the paper, then the dialogue plays and dressing starts.
    ASSERT_TRUE(Until([select] { return select->IsCheckDrag(); }, 5));
    const eng::Vector2 press{270, 600};
    Pointer("down", press);
    for (int y = 20; y <= 160; y += 20) {
        Pointer("move", {press.x, press.y - static_cast<float>(y)});
        h_.Frames(1);
    }
    Pointer("up", {press.x, press.y - 160});
    ASSERT_TRUE(Until([this] { return Game()->FashionBook()->Interactable(); }, 40)) << "the dialogue hands over";
    EXPECT_FALSE(select->gameObject()->activeInHierarchy());
    EXPECT_EQ(Game()->CurrentModel(), chosen);
    EXPECT_EQ(Game()->CurrentStep(), 1);
    EXPECT_LT(glm::distance(chosen->transform()->position(), GameController::DOLL_DRESS_POS), 0.01f);
    EXPECT_EQ(EventCount("Step_Choose_Doll"), 1);
    EXPECT_EQ(EventCount("start_level_1"), 1);
    EXPECT_EQ(EventCount("Start_story_1"), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey(Configs::IS_PLAYED));

    // The book's first-story tutorial: tap hint, drag hint while the hand holds, swipe hint on the doll.
    EXPECT_EQ(UserData::BookTutStage(), 1);
    BookController* book = Game()->FashionBook();
    WearItem(FirstItemOnPage(*book), [] { EXPECT_EQ(UserData::BookTutStage(), 2); });
    EXPECT_EQ(UserData::BookTutStage(), 3);
    EXPECT_EQ(chosen->TotalEquiped(), 1);

    // The first story has no makeup: continue photographs the doll at once.
    ContinueFromBook();
    EXPECT_EQ(Game()->CurrentStep(), 2);
    const auto photoFile = h_.dataDir() / "CaptureImage/CameraScreenShot0.png";
    eng::GameObject* photo = Game()->GetModelScreenShot().PhotoObject.get();
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(Until([&] { return photo->activeSelf(); }, 5)) << "the photograph is shown";
    EXPECT_FALSE(chosen->gameObject()->activeSelf()) << "it stands in for the doll";
    EXPECT_TRUE(std::filesystem::exists(photoFile));
    EXPECT_EQ(UserData::CaptureDoll(), 1);

    // The hand carries it into the stage, which then plays its script with the skip control offered.
    StoryData* story = Game()->CurrentStory();
    ASSERT_NE(story, nullptr);
    eng::Ref<StoryData> storyRef(story);
    ASSERT_TRUE(Until([&] { return !photo->activeSelf() && Ui()->BtnSkip()->gameObject()->activeInHierarchy(); }, 10))
        << "pasted";
    EXPECT_EQ(photo->transform()->parent(), Game()->transform()) << "the photograph is put back";
    EXPECT_LT(glm::distance(story->transform()->position(), GameManager::Instance()->_mrecStoryPos), 0.01f);

    // Script, capture, narration: the level is won when the diary has written its page.
    ASSERT_TRUE(Until([&] { return !storyRef->gameObject()->activeSelf(); }, 120)) << "the stage is captured";
    EXPECT_TRUE(Game()->DiaryBook()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Game()->DiaryBook()->Page(1), story->GetPageData()[1].get()) << "the diary has the story's pages";
    ASSERT_TRUE(Until(
        [this] { return Ui()->StoryComplete() && Ui()->StoryComplete()->gameObject()->activeInHierarchy(); }, 120))
        << "the narration ends in the reward";
    EXPECT_EQ(UserData::CurrentLevel(), 2);
    EXPECT_EQ(EventCount("win_level_1"), 1);
    EXPECT_EQ(EventCount("completed_level_1", "attribution"), 1);
    EXPECT_EQ(EventCount("Finish_story_1"), 1);
    StoryData* next = Game()->NextStory();
    ASSERT_NE(next, nullptr) << "the next story is pre-loaded";
    EXPECT_LT(
        glm::distance(next->transform()->position(), GameController::STORY_POS + GameController::NEXT_STORY_OFFSET),
        0.01f);

    // "No thanks", then the page turn to the next story.
    StoryComplete* complete = Ui()->StoryComplete();
    ASSERT_TRUE(Until([complete] { return complete->IsNothanksClickable(); }, 5));
    ASSERT_TRUE(h_.Command("click type:StoryComplete._btnNothanks")["ok"].get<bool>());
    CloseAdIfAny(4);
    ASSERT_TRUE(Until([this] { return !Game()->CurrentStory(); }, 10)) << "the diary turns";
    EXPECT_FALSE(storyRef) << "the played story is gone";
    EXPECT_EQ(Game()->DiaryBook()->Page(0), next->GetPageData()[0].get());
    ASSERT_TRUE(UntilHome(5)) << "the home controls come back";

    EXPECT_EQ(UserData::CurrentLevel(), 2);
    EXPECT_EQ(UserData::ModelIndex(), 2);
    EXPECT_EQ(UserData::CaptureDoll(), 1);
    EXPECT_EQ(UserData::Coin(), StoryComplete::NOTHANKS_VALUE);

    // The diary's story is not current any more: entering it makes a fresh instance.
    eng::Ref<StoryData> preloaded(next);
    EnterStory();
    ASSERT_NE(Game()->CurrentStory(), nullptr);
    EXPECT_FALSE(preloaded) << "the pre-loaded instance is replaced";
    EXPECT_EQ(Game()->CurrentStory()->gameObject()->name(), "Story2(Clone)");
    EXPECT_EQ(Problems(log), std::vector<std::string>{});
}

// Levels 2 and 3 start from the home screen, reuse the story the diary shows, and from the
// second level continue opens makeup with an interstitial request.
TEST(StoryFlowLevelsTest, TheSecondAndThirdLevelsOpenMakeupFromTheirOwnStories) {
    const struct {
        int level;
        int storyId;
    } cases[] = {{2, 2}, {3, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StoryPlayer p;
        p.Boot({{"CurrentLevel", c.level}, {"SelectedModelIndex", 1}});
        ASSERT_TRUE(p.UntilHome());
        EXPECT_EQ(GameController::GetStoryId(), c.storyId);
        StoryData* shown = p.Game()->CurrentStory();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->gameObject()->name(), "Story" + std::to_string(c.storyId) + "(Clone)");

        p.EnterStory();
        EXPECT_EQ(p.Game()->CurrentStory(), shown) << "the story the diary shows is played";
        EXPECT_EQ(p.Game()->CurrentModel()->gameObject()->name(), "Doll2(Clone)") << "the doll of ModelIndex 1";
        EXPECT_FALSE(p.Game()->DiaryBook()->gameObject()->activeSelf());
        p.WearItem(p.FirstItemOnPage(*p.Game()->FashionBook()));

        eng::Log::Capture log;
        const int eligible = p.EventCount("af_inters_ad_eligible", "attribution");
        p.ContinueFromBook();
        EXPECT_TRUE(log.ContainsPart("Interstitial threshold not reacherd") ||
                    p.EventCount("af_inters_ad_eligible", "attribution") > eligible)
            << "an interstitial is asked for";
        EXPECT_EQ(p.Game()->CurrentStep(), 2);
        MakeupKit* kit = p.Game()->MakeupKit();
        ASSERT_TRUE(p.Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 5))
            << "the makeup kit opens";
        EXPECT_LT(glm::distance(p.Game()->CurrentModel()->transform()->position(), GameController::DOLL_MAKEUP_POS),
                  0.01f);
    }
}

// Back from makeup returns the book with its continue control; continuing from makeup
// photographs the doll 1.75 s after the kit closes; the home key abandons the story.
// A quick click (press and release seen in the same frame) is a tap where it lands: the held
// item goes onto the doll and the brush puts blush on the cheek.
TEST_F(StoryFlowTest, APressAndReleaseInOneFramePutTheItemOnTheDollAndApplyBlush) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}});
    ASSERT_TRUE(UntilHome());
    EnterStory();
    HandController* hand = Game()->Hand();
    eng::Ref<ItemWearable> item(FirstItemOnPage(*Game()->FashionBook()));
    ASSERT_TRUE(item);
    ASSERT_TRUE(Click(item->gameObject()));
    ASSERT_TRUE(
        Until([&] { return hand->ItemHold() == item.get() && hand->IsEnableDrop() && hand->Interactable(); }, 2));
    h_.Step(0.2);
    const eng::Vector2 doll = OnScreen(Game()->CurrentModel()->transform()->position());
    Pointer("down", doll);
    Pointer("up", doll);
    h_.Frames(1);
    ASSERT_TRUE(Until([&] { return !hand->ItemHold(); }, 2));
    EXPECT_TRUE(item && item->IsEquiped()) << "the item went onto the doll, not back to its page";

    ContinueFromBook();
    CloseAdIfAny(3);
    MakeupKit* kit = Game()->MakeupKit();
    ASSERT_TRUE(Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 8));
    std::vector<MkCheeks*> pans = kit->gameObject()->GetComponentsInChildren<MkCheeks>();
    ASSERT_FALSE(pans.empty());
    ASSERT_TRUE(Click(pans.front()->gameObject()));
    ASSERT_TRUE(Until([kit] { return kit->IsHoldItem() && kit->Interactable(); }, 4)) << "the brush is dipped";
    h_.Step(0.2);
    ModelController* model = Game()->CurrentModel();
    const SlotData* cheek = model->GetSlot(Configs::SLOT_ID::CHEEK);
    ASSERT_TRUE(cheek && cheek->Slot());
    ASSERT_EQ(cheek->Item(), nullptr);
    const eng::Vector2 face = OnScreen(cheek->Slot()->position());
    Pointer("down", face);
    Pointer("up", face);
    h_.Frames(1);
    const SlotData* worn = model->GetSlot(Configs::SLOT_ID::CHEEK);
    ASSERT_TRUE(worn && worn->Item()) << "blush is on the cheek";
    EXPECT_FALSE(kit->Interactable()) << "brushing";
}

// An interstitial held open for 30 s stops the story where it was; it goes on when it closes.
TEST_F(StoryFlowTest, AnInterstitialHeldOpenStopsTheStoryUntilItCloses) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}});
    ASSERT_TRUE(UntilHome());
    h_.Step(30);
    EnterStory();
    WearItem(FirstItemOnPage(*Game()->FashionBook()));
    ContinueFromBook();
    TallowindSDK::services::AdNetwork* ads = h_.ads();
    ASSERT_TRUE(Until([ads] { return ads->IsFullScreenShowing(); }, 3)) << "an interstitial comes up";

    const double gameTime = eng::Time::time();
    MakeupKit* kit = Game()->MakeupKit();
    const eng::Vector3 camera = eng::Camera::main()->transform()->position();
    const eng::Vector3 doll = Game()->CurrentModel()->transform()->position();
    const bool kitShown = kit->gameObject()->activeSelf();
    h_.Step(30);
    ASSERT_TRUE(ads->IsFullScreenShowing());
    EXPECT_NEAR(eng::Time::time(), gameTime, 1e-6) << "no game time passes under the advertisement";
    EXPECT_EQ(eng::Camera::main()->transform()->position(), camera);
    EXPECT_EQ(Game()->CurrentModel()->transform()->position(), doll);
    EXPECT_EQ(kit->gameObject()->activeSelf(), kitShown);
    EXPECT_FALSE(kit->Interactable());

    ASSERT_TRUE(h_.WatchFullScreenAd(false));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    ASSERT_TRUE(Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 8))
        << "makeup comes once the advertisement has closed";
    EXPECT_EQ(Game()->CurrentStep(), 2);
}

// Game time stands while the window is minimised or has lost focus, and runs again when it is
// back; a pause the game holds itself outlasts the window's return.
TEST_F(StoryFlowTest, GameTimeStandsWhileTheWindowIsAwayAndRunsWhenItComesBack) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}});
    ASSERT_TRUE(UntilHome());
    EnterStory();
    eng::AppLifecycle& app = eng::AppLifecycle::Current();
    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "focus lost");
        const double before = eng::Time::time();
        if (minimise)
            app.SimulatePause(true);
        else
            app.SimulateFocus(false);
        h_.Step(5);
        EXPECT_NEAR(eng::Time::time(), before, 1e-6) << "no game time passes while away";
        if (minimise)
            app.SimulatePause(false);
        else
            app.SimulateFocus(true);
        h_.Step(1);
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
        EXPECT_GT(eng::Time::time(), before + 0.5) << "game time runs again";
    }

    GameManager::Instance()->PauseGame(true);
    app.SimulateFocus(false);
    app.SimulateFocus(true);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the game's own pause still holds";
    GameManager::Instance()->PauseGame(false);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(StoryFlowTest, BackFromMakeupThenPhotographThenHomeInTheMiddleOfTheStory) {
    Boot({{"CurrentLevel", 2}, {"IsTutMakeup", 1}});
    ASSERT_TRUE(UntilHome());
    // Long enough at home for the advertisement interval, so the request below shows one.
    h_.Step(30);
    EnterStory();
    WearItem(FirstItemOnPage(*Game()->FashionBook()));
    ContinueFromBook();
    CloseAdIfAny(3);
    MakeupKit* kit = Game()->MakeupKit();
    ASSERT_TRUE(Until([kit] { return kit->gameObject()->activeInHierarchy() && kit->Interactable(); }, 8))
        << "the stage moved on under the advertisement";

    ASSERT_TRUE(Click(kit->transform()->Find("BackCanvas/BtnBack")->gameObject()));
    BookController* book = Game()->FashionBook();
    ASSERT_TRUE(Until([book] { return book->Interactable(); }, 5));
    EXPECT_EQ(Game()->CurrentStep(), 1);
    EXPECT_FALSE(kit->gameObject()->activeSelf());
    EXPECT_TRUE(book->IsContinueShown()) << "the doll is still dressed";
    ModelController* doll = Game()->CurrentModel();
    EXPECT_LT(glm::distance(doll->transform()->position(), GameController::DOLL_DRESS_POS), 0.01f);
    EXPECT_NEAR(doll->transform()->localScale().x, Configs::MODEL_SCALE, 1e-4);

    // Makeup again, and on to the photograph.
    ContinueFromBook();
    ASSERT_TRUE(Until([kit] { return kit->Interactable(); }, 5));
    eng::Button* next = nullptr;
    for (eng::Button* b : kit->gameObject()->GetComponentsInChildren<eng::Button>())
        if (b->gameObject()->name() == "BtnNext") next = b;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Click(next->gameObject()));
    h_.Step(GameController::HIDE_MAKEUP_TIME - 0.1);
    EXPECT_TRUE(kit->gameObject()->activeSelf()) << "the kit closes for 1.75 s";
    eng::GameObject* photo = Game()->GetModelScreenShot().PhotoObject.get();
    ASSERT_TRUE(Until([photo] { return photo->activeSelf(); }, 3));
    EXPECT_FALSE(kit->gameObject()->activeSelf());
    EXPECT_EQ(UserData::CaptureDoll(), 2);

    // The home key while the photograph travels.
    StoryData* played = Game()->CurrentStory();
    eng::Ref<StoryData> playedRef(played);
    h_.engine().Service<eng::InputSystem>().InjectKey(eng::KeyCode::A, true);
    h_.Frames(1);
    h_.engine().Service<eng::InputSystem>().InjectKey(eng::KeyCode::A, false);
    ASSERT_TRUE(UntilHome(5));
    EXPECT_FALSE(playedRef) << "the story in progress is gone";
    ASSERT_NE(Game()->CurrentStory(), nullptr) << "the level's story is back in the diary";
    EXPECT_TRUE(Game()->DiaryBook()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(book->gameObject()->activeSelf());
    EXPECT_FALSE(doll->gameObject()->activeSelf());
    EXPECT_FALSE(photo->activeSelf());
    EXPECT_EQ(photo->transform()->parent(), Game()->transform());
    EXPECT_FALSE(kit->gameObject()->activeSelf());
    EXPECT_TRUE(GameManager::Instance()->IsShowMrec);
    EXPECT_TRUE(Ui()->CoinPanel()->activeInHierarchy()) << "the coin counter is back with the home screen";
    EXPECT_EQ(UserData::CurrentLevel(), 2) << "nothing is won";

    // The story can be entered again: a fresh doll and the same level.
    EnterStory();
    EXPECT_NE(Game()->CurrentModel(), doll);
    EXPECT_EQ(Game()->CurrentStep(), 1);
}

// Skipping level 5 counts it as won and advances to 6; the reward and the page turn follow.
TEST_F(StoryFlowTest, SkippingLevelFiveAdvancesToSix) {
    Boot({{"CurrentLevel", 5}});
    ASSERT_TRUE(UntilHome());
    Ui()->ActiveButtonSkipStory(true);  // as the pasted photograph does
    ASSERT_TRUE(Click(Ui()->BtnSkip()->gameObject()));
    EXPECT_EQ(UserData::CurrentLevel(), 6);
    EXPECT_FALSE(Game()->IsSkip) << "cleared by the rebuilt diary";
    EXPECT_EQ(EventCount("win_level_5"), 1);
    EXPECT_EQ(EventCount("completed_level_5", "attribution"), 1);
    EXPECT_EQ(EventCount("Finish_story_5"), 1);
    EXPECT_EQ(EventCount("Skip_story_5"), 1);
    ASSERT_TRUE(Ui()->StoryComplete() && Ui()->StoryComplete()->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Until([this] { return Ui()->StoryComplete()->IsNothanksClickable(); }, 5));
    ASSERT_TRUE(h_.Command("click type:StoryComplete._btnNothanks")["ok"].get<bool>());
    CloseAdIfAny(4);
    ASSERT_TRUE(UntilHome(10)) << "the home screen takes the player on to level 6";
    EXPECT_EQ(UserData::CurrentLevel(), 6);
}

// A story asset that is missing or broken: logged, the home screen stays usable and no saved
// value changes. The content is the shipped one with the level-2 story replaced.
TEST(StoryFlowBadContentTest, ABrokenStoryIsLoggedAndTheHomeScreenStaysUsable) {
    namespace fs = std::filesystem;
    const wt_test::TempFolder root = testsupport::LinkedContentCopy({"Stories/Story2.json"});
    std::ofstream(root / "Stories/Story2.json") << "{\"name\": \"Story2\", \"components\": [{\"type\": \"StoryData\", ";

    {
        GameHarness::Options o;
        o.contentDir = root.path().string();
        StoryPlayer p(o);
        eng::Log::Capture log;
        p.Boot({{"CurrentLevel", 2}, {"Coin", 40}});
        ASSERT_TRUE(p.UntilHome());
        EXPECT_TRUE(log.ContainsPart("TW Error: story asset Stories/Story2 could not be loaded"));
        EXPECT_EQ(p.Game()->CurrentStory(), nullptr);
        const json before = p.h_.Command("prefs")["prefs"];

        ASSERT_TRUE(p.Click(p.Ui()->BtnNextStory()->gameObject()));
        ASSERT_TRUE(p.UntilHome(5)) << "back on the home screen";
        EXPECT_TRUE(log.ContainsPart("TW Error: the story of level 2 cannot be played; back to the home screen"));
        EXPECT_FALSE(p.Game()->FashionBook()->gameObject()->activeSelf());
        EXPECT_EQ(p.Game()->CurrentModel(), nullptr);
        EXPECT_TRUE(p.Game()->DiaryBook()->gameObject()->activeInHierarchy());
        EXPECT_EQ(p.h_.Command("prefs")["prefs"], before) << "no saved value changed";
    }
}

// The analytics of a story's start and win, on a story controller of its own in the light demo
// scene (the kit's services run; the events land in the event store).
class StoryFlowAnalyticsTest : public ::testing::Test, protected StoryPlayer {
protected:
    StoryFlowAnalyticsTest() : StoryPlayer(DemoScene()) {}
    static GameHarness::Options DemoScene() {
        GameHarness::Options o;
        o.scene = "Demo";
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(h_.Boot());
        h_.Frames(3);
        UserData::CurrentLevel(30);
        game_ = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        h_.Frames(1);
        // The rating prompt: on, after level 3.
        eng::Prefs::SetInt("rating_popup", 1);
        eng::Prefs::SetInt("rating_location", 3);
    }
    GameController* game_ = nullptr;
};

TEST_F(StoryFlowAnalyticsTest, WinningSendsTheLevelEventsByLevelAndAdvancesRegularStoriesOnly) {
    const struct {
        int level;
        bool halloween;
        bool attribution;  // "completed_level_N"
        bool win;          // "win_level_N"
        const char* finish;
        int finishSent;  // after two wins of the same level
        int levelAfter;
    } cases[] = {
        {20, false, true, true, "Finish_story_20", 1, 21},
        {21, false, false, true, "Finish_story_21", 1, 22},
        {101, false, false, false, "Finish_story_101", 1, 102},
        {7, true, true, true, "Finish_story_Halloween", 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.halloween ? " (event story)" : ""));
        const int halloweenBefore = EventCount("Finish_story_Halloween");
        game_->IsHalloweenStory = c.halloween;
        for (int round = 0; round < 2; ++round) {
            UserData::CurrentLevel(c.level);
            game_->PrepareNextStory();
            EXPECT_EQ(UserData::CurrentLevel(), c.levelAfter);
        }
        const std::string n = std::to_string(c.level);
        EXPECT_EQ(EventCount("completed_level_" + n, "attribution"), c.attribution ? 2 : 0);
        EXPECT_EQ(EventCount("win_level_" + n), c.win ? 2 : 0);
        EXPECT_EQ(EventCount(c.finish) - (c.halloween ? halloweenBefore : 0), c.finishSent)
            << "a regular story's finish goes out once per level, the event story's every time";
    }
}

TEST_F(StoryFlowAnalyticsTest, StartingAStorySendsItsEventsKeepsTheStreakAndOffersTheRatingOnce) {
    UserData::LastScene(2);  // a battle was played last
    UserData::StoryConsecutive(5);
    UserData::BattleConsecutive(4);
    const struct {
        int level;
        int startLevelSent;  // "start_level_N" so far
        int startStorySent;  // "Start_story_N" so far
        int storyStreak;
        int favorSent;
        bool rated;
    } steps[] = {
        {101, 0, 1, 1, 0, true},  // after a battle both streaks restart; no level event past 100
        {101, 0, 1, 2, 0, true},  // the story start of a level goes out once
        {3, 1, 1, 3, 1, true},    // the third story in a row is a favourite
        {4, 1, 1, 4, 1, true},
    };
    // Level 101 is past "rating_location" too, so the first start takes the prompt for good.
    for (const auto& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        UserData::CurrentLevel(s.level);
        game_->LogStartLevelEvent();
        const std::string n = std::to_string(s.level);
        EXPECT_EQ(EventCount("start_level_" + n), s.startLevelSent);
        EXPECT_EQ(EventCount("Start_story_" + n), s.startStorySent);
        EXPECT_EQ(UserData::StoryConsecutive(), s.storyStreak);
        EXPECT_EQ(UserData::BattleConsecutive(), 1);
        EXPECT_EQ(UserData::LastScene(), 1);
        EXPECT_EQ(EventCount("Favor_story"), s.favorSent);
        EXPECT_EQ(UserData::CheckUniqueKey(Configs::IS_RATED), s.rated);
    }

    // With "rating_location" 3 the prompt waits for a story above level 3.
    eng::Prefs::SetInt(Configs::IS_RATED, 0);
    for (const auto& [level, rated] : {std::pair{3, false}, std::pair{4, true}}) {
        UserData::CurrentLevel(level);
        game_->LogStartLevelEvent();
        EXPECT_EQ(UserData::CheckUniqueKey(Configs::IS_RATED), rated) << "level " << level;
    }
}

}  // namespace
