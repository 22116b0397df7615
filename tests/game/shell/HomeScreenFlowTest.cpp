/*
 * Runs the home screen through its buttons, popups, advertisements, camera moves and touch
 * effects, mostly in the main scene with a simulated advertisement network. The shared fixture
 * waits until the screen accepts taps and a rewarded advertisement is loaded, and its tests then
 * change preferences or flags, click buttons by field name and check the views, the saved state
 * and the event log. Other tests build their own harness, because they need a real boot, a
 * particular screen shape, a restart or the battle scene. The last fixture assembles an engine by
 * hand to show the screen before the remote values are ready. State carries on between the cases
 * of a loop, so many steps put flags and popups back before the next one.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/RoomController.h"
#include "game/shell/CollectionView.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/RateView.h"
#include "game/shell/RewardView.h"
#include "game/shell/SettingView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/Toast.h"
#include "game/shell/UIManager.h"
#include "game/shell/UnlockView.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/Adbreak.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TallowindSDK::MediationManager;

// What should follow a tap: no advertisement at all, one closed before its countdown ends, or one
// watched to its end.
enum class Ad { None, Early, Watched };

const char* AdName(Ad ad) {
    switch (ad) {
        case Ad::None: return "no advertisement";
        case Ad::Early: return "closed early";
        case Ad::Watched: return "watched";
    }
    return "?";
}

// Looks at the object's own switch and ignores hidden parents, unlike the checks that use
// activeInHierarchy. A null pointer counts as not shown, so a view that has not been loaded can be
// passed in.
bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
bool Shown(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }

// Counts over the whole log since the harness started. Where an earlier case may have logged the
// same name, the tests compare with a count taken beforehand.
int CountEvents(const std::string& name) {
    int n = 0;
    for (const auto& e : TallowindSDK::KitStartup::EventsJson()) n += e.value("name", "") == name;
    return n;
}

// A null parent gives 0. Children already marked as destroyed are left out, because they can still
// hang under their parent for a while.
int CountChildren(const eng::Transform* parent, const std::string& name) {
    int n = 0;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        const eng::GameObject* child = parent->GetChild(i)->gameObject();
        n += !child->IsDestroyed() && child->name() == name;
    }
    return n;
}

GameHarness::Options MainScene(const std::string& scene = "Main") {
    GameHarness::Options o;
    o.scene = scene;
    o.adsJson = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1})";
    return o;
}

// The main scene on its own with a quick local ad network, a rewarded advertisement loaded and an
// idle boot object beside it (its flags and photographs are used, not its boot sequence).
class HomeFlowTest : public ::testing::Test {
protected:
    // The level is written before the first frames so that the scene starts from it. The order
    // below matters too: the screen has to exist before its flags can be polled, and the tests
    // rely on a loaded advertisement and a free screen.
    void SetUp() override {
        RegisterBootTypes();
        harness_.PrepareProfile({{"CurrentLevel", 2}});
        harness_.Frames(2);
        ui_ = UIManager::Instance();
        ASSERT_NE(ui_, nullptr);
        // The object is inactive while the component is added and switched off, so turning the
        // object on afterwards does not start the boot sequence. GameManager can then serve as a
        // plain holder of flags.
        eng::GameObject* bootObject = eng::GameObject::Create("GameManager");
        bootObject->SetActive(false);
        boot_ = bootObject->AddComponent<GameManager>();
        boot_->SetEnabled(false);
        bootObject->SetActive(true);
        mediation_ = MediationManager::Instance();
        ASSERT_NE(mediation_, nullptr);
        ASSERT_TRUE(
            harness_.StepUntil([&] { return mediation_->RewardAd() && mediation_->RewardAd()->IsReady(); }, 10));
        ASSERT_TRUE(Settled());
    }

    // The argument is the name of the field in UIManager, so _btnSkip becomes the command click
    // type:UIManager._btnSkip. A reply without an ok value counts as a failure.
    bool Click(const std::string& field) {
        return harness_.Command("click type:UIManager." + field).value("ok", false);
    }

    void Play(Ad ad) {
        // For no advertisement it waits 0.3 s before looking, so that one asked for by the tap
        // would have had time to appear. The ASSERTs leave this helper but not the calling test.
        switch (ad) {
            case Ad::None:
                harness_.Step(0.3);
                EXPECT_FALSE(harness_.ads()->IsFullScreenShowing()) << "no advertisement was to be asked for";
                break;
            case Ad::Early: ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10)); break;
            case Ad::Watched: ASSERT_TRUE(harness_.WatchFullScreenAd(true, 10)); break;
        }
    }

    // The home screen takes taps again: no cover, no camera on its way.
    bool Settled() {
        // An open popup blocks taps as well, so it is part of the condition. After ten seconds the
        // wait ends with false.
        return harness_.StepUntil([&] { return ui_->Interacable && !ui_->IsShowSplash() && !ui_->IsShowPopup; }, 10);
    }

    // The next rewarded advertisement is loaded again after the last one closed.
    void AwaitRewarded() {
        // RewardAd is used without the null check made in SetUp, which has already waited for it
        // to exist.
        ASSERT_TRUE(harness_.StepUntil([&] { return mediation_->RewardAd()->IsReady(); }, 20));
    }

    // The pointers below refer to objects in the harness's scene; the fixture does not delete
    // them.
    GameHarness harness_{MainScene()};
    UIManager* ui_ = nullptr;
    GameManager* boot_ = nullptr;
    MediationManager* mediation_ = nullptr;
};

TEST_F(HomeFlowTest, TheFirstSkipAndEventPlayAreFreeThenEachNeedsAWatchedAdvertisement) {
    eng::Prefs::SetInt("enable_skip", 1);
    eng::Prefs::SetInt("enable_halloween", 1);
    // Entering the event story would ask for a rating first; that prompt is not what is tested here.
    UserData::SetUniqueKey(Configs::IS_RATED);
    GameController* story = GameController::Instance();
    ASSERT_NE(story, nullptr);
    // The level is the one set before the tap, and played tells whether the tap's action should go
    // through.
    struct Case {
        const char* button;
        int level;
        bool iconBefore;  // the advertisement icon on the button before the tap
        Ad ad;
        bool played;
    };
    // The rows share one profile, so their order counts. The first skip uses up the free one, the
    // early close leaves level 4 unskipped and the next row retries it. The event story has a free
    // play of its own, so its first row shows no icon although the free skip is gone.
    const Case cases[] = {
        {"_btnSkip", 3, false, Ad::None, true},       {"_btnSkip", 4, true, Ad::Early, false},
        {"_btnSkip", 4, true, Ad::Watched, true},     {"_btnHalloween", 5, false, Ad::None, true},
        {"_btnHalloween", 5, true, Ad::Early, false}, {"_btnHalloween", 5, true, Ad::Watched, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at level {}, {}", c.button, c.level, AdName(c.ad)));
        const bool skip = std::string(c.button) == "_btnSkip";
        UserData::CurrentLevel(c.level);
        ASSERT_TRUE(Settled()) << "interactable " << ui_->Interacable << ", splash " << ui_->IsShowSplash()
                               << ", popup " << ui_->IsShowPopup;
        // Asking for the button again also refreshes its advertisement icon, which is then
        // compared with the state expected before the tap.
        if (skip)
            ui_->ActiveButtonSkipStory(true);
        else
            ui_->EnableHalloween(true);
        eng::GameObject* icon = skip ? ui_->IconAds() : ui_->AdsHalloween();
        EXPECT_EQ(Shown(icon), c.iconBefore);
        // Taken before the click, since a skip that goes through raises the level. The same text
        // serves as the saved flag and as the event name.
        const std::string skipKey = UIManager::SkipStoryKey(c.level);

        ASSERT_TRUE(Click(c.button));
        Play(c.ad);

        if (skip) {
            // A skip counts the level as won and opens the story-complete popup.
            EXPECT_EQ(UserData::CheckUniqueKey(skipKey), c.played);
            EXPECT_EQ(CountEvents(skipKey), c.played ? 1 : 0);
            EXPECT_EQ(UserData::CurrentLevel(), c.played ? c.level + 1 : c.level);
            EXPECT_EQ(ui_->StoryComplete() && Shown(ui_->StoryComplete()), c.played);
            EXPECT_EQ(Shown(ui_->BtnSkip()), !c.played);
            EXPECT_TRUE(UserData::FirstClickSkip());
            // The popup exists once a first skip has gone through. It is hidden by hand so that
            // the next case can tell whether its own tap opened it.
            if (ui_->StoryComplete()) ui_->StoryComplete()->gameObject()->SetActive(false);
        } else {
            EXPECT_EQ(story->IsHalloweenStory, c.played) << "the event story is entered";
            EXPECT_TRUE(UserData::IsFirstPlayHalloween());
            EXPECT_TRUE(Shown(ui_->AdsHalloween()));
        }
        // Gives the story change time to finish. Leaving the event story then clears its flag,
        // without which the next row could not show whether it was entered anew.
        harness_.Step(2.0);
        if (story->IsHalloweenStory) ui_->BackToHome();
        // The advertisement just used has to be replaced before the next row can ask for one. Free
        // rows used none.
        if (c.ad != Ad::None) AwaitRewarded();
    }
}

TEST_F(HomeFlowTest, ButtonsFollowTheirSwitchesAndTheConnectionNotice) {
    // The remote switch, whether the free skip is gone and what the caller asks for, followed by
    // the expected button and icon.
    struct SkipCase {
        int enableSkip;
        bool freeUsed, asked, shown, icon;
    };
    // With the switch at 0 the button stays hidden even when asked for. At 1 the caller decides,
    // and the icon appears once the free skip is used.
    const SkipCase skipCases[] = {
        {0, false, true, false, false}, {0, true, true, false, false}, {1, false, true, true, false},
        {1, true, true, true, true},    {1, true, false, false, true},
    };
    for (const SkipCase& c : skipCases) {
        SCOPED_TRACE(fmt::format("enable_skip {}, free used {}, asked {}", c.enableSkip, c.freeUsed, c.asked));
        eng::Prefs::SetInt("enable_skip", c.enableSkip);
        UserData::FirstClickSkip(c.freeUsed);
        ui_->IconAds()->SetActive(c.icon);  // the icon keeps its last state when the button hides
        ui_->ActiveButtonSkipStory(c.asked);
        EXPECT_EQ(Shown(ui_->BtnSkip()), c.shown);
        EXPECT_EQ(Shown(ui_->IconAds()), c.icon);
    }

    // The daily-reward button: its badge marks a claimable gift; the connection notice freezes it.
    // The collection button keeps it company.
    eng::GameObject* daily = ui_->BtnDailyReward();
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(ui_->BtnCollection(), nullptr);
    eng::GameObject* collection = ui_->BtnCollection()->gameObject();
    // The badge is found as the button's first child, so the test depends on that order in the
    // prefab.
    eng::GameObject* badge = daily->transform()->GetChild(0)->gameObject();
    // The first five values set the scene and the call; the last two are the states expected after
    // it.
    struct DailyCase {
        bool blocked, shownBefore, badgeBefore, claimable, enable;
        bool shown, badge;
    };
    // A fixed date makes the time stamp written below and the check for a claimable gift fall on
    // the same day.
    Utils::SetClock([] { return Utils::DateTime{2025, 3, 14, 10, 0, 0}; });
    // A blocked connection keeps a hidden button hidden and leaves the badge as it was, even with
    // a gift to claim, but it does not stop the button from being hidden: the last row goes from
    // shown to hidden with its badge still on. Hiding without a block leaves the badge alone too,
    // as the third row shows.
    const DailyCase dailyCases[] = {
        {false, false, false, true, true, true, true}, {false, false, true, false, true, true, false},
        {false, true, true, true, false, false, true}, {true, false, false, true, true, false, false},
        {true, true, false, true, true, true, false},  {true, true, true, true, false, false, true},
    };
    for (const DailyCase& c : dailyCases) {
        SCOPED_TRACE(fmt::format("blocked {}, shown {}, badge {}, claimable {}, enable {}", c.blocked, c.shownBefore,
                                 c.badgeBefore, c.claimable, c.enable));
        // Claimable: no gift taken yet; not claimable: one taken today.
        UserData::DailyRewardCount(c.claimable ? 0 : 1);
        if (c.claimable)
            UserData::TimeDailyReward("");
        else
            Utils::SetTimeStamp();
        ui_->IsBlockConnection = c.blocked;
        daily->SetActive(c.shownBefore);
        collection->SetActive(c.shownBefore);
        badge->SetActive(c.badgeBefore);
        ui_->EnableDailyReward(c.enable);
        EXPECT_EQ(Shown(daily), c.shown);
        EXPECT_EQ(Shown(collection), c.shown);
        EXPECT_EQ(Shown(badge), c.badge);
    }
    ui_->IsBlockConnection = false;
    Utils::SetClock(nullptr);

    // The ad-break frame sits lower while the home rectangle is wanted.
    TallowindSDK::Adbreak* frame = ui_->AdBreak();
    ASSERT_NE(frame, nullptr);
    auto* rect = dynamic_cast<eng::RectTransform*>(frame->transform());
    ASSERT_NE(rect, nullptr);
    // Going there and back shows that the frame moves in both directions and does not stay where
    // the first call put it.
    for (bool homeMrec : {true, false, true}) {
        boot_->IsShowMrec = homeMrec;
        ui_->CheckPosAdsBreak();
        EXPECT_EQ(rect->anchoredPosition(), (eng::Vector2{-71.5f, homeMrec ? -80.0f : 375.0f})) << homeMrec;
    }
    // The break shows the frame where it belongs and runs the action once its countdown is over.
    int ran = 0;
    // With the rectangle not wanted, the break has to place the frame at 375 itself; the loop
    // above left it at -80. The action must not have run after 2.5 s and must have run once after
    // 3.5 s.
    boot_->IsShowMrec = false;
    ui_->ShowAdsBreak([&] { ++ran; });
    EXPECT_TRUE(frame->gameObject()->activeInHierarchy());
    EXPECT_EQ(rect->anchoredPosition().y, 375.0f);
    harness_.Step(2.5);
    EXPECT_EQ(ran, 0);
    harness_.Step(1.0);
    EXPECT_EQ(ran, 1);
}

TEST_F(HomeFlowTest, OnlyAShortTouchMakesATapEffectAndToastsKeepTheirGap) {
    ui_->IsEnable = true;
    eng::Transform* home = ui_->transform();
    ASSERT_NE(SFXManager::Instance(), nullptr);
    eng::Transform* soundPlayer = SFXManager::Instance()->transform()->Find("SoundAudio");
    ASSERT_NE(soundPlayer, nullptr);
    const eng::AudioSource* sound = soundPlayer->gameObject()->GetComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    // The hold is in seconds. The limit lies above 0.15 and no higher than 0.2: a touch of 0.15 s
    // makes the effect and one of 0.2 s does not.
    struct Case {
        double hold;
        int effects;
    };
    // The screen point is clear of every button, so only the tap effect can make a sound.
    for (const Case& c : {Case{0.05, 1}, Case{0.15, 1}, Case{0.2, 0}, Case{0.25, 0}, Case{1.0, 0}}) {
        SCOPED_TRACE(fmt::format("held {} s", c.hold));
        harness_.Step(1.0);  // the last effect has played and gone
        const int before = CountChildren(home, "TapEffect(Clone)");
        ASSERT_EQ(before, 0);
        ASSERT_EQ(sound->oneShotCount(), 0);
        ASSERT_TRUE(harness_.Command("down 270 700").value("ok", false));
        harness_.Step(c.hold);
        ASSERT_TRUE(harness_.Command("up 270 700").value("ok", false));
        // One frame lets the release be handled, after which the effect, its sound and the reset
        // hold counter can be read together.
        harness_.Frames(1);
        EXPECT_EQ(CountChildren(home, "TapEffect(Clone)") - before, c.effects);
        EXPECT_EQ(sound->oneShotCount(), c.effects) << "the button sound comes with the effect";
        EXPECT_EQ(ui_->HoldCount(), 0.0f);
    }
    ui_->IsEnable = false;
    ASSERT_TRUE(harness_.Command("tap 270 700").value("ok", false));
    EXPECT_EQ(CountChildren(home, "TapEffect(Clone)"), 0) << "no effect before the main scene has loaded";

    // Toasts: one per 0.6 s of real time, also while the game is paused.
    eng::Transform* top = ui_->OverLayTop();
    ASSERT_NE(top, nullptr);
    std::vector<std::string> shown;
    // Reads the live toasts in child order, oldest first, and skips those already marked as
    // destroyed.
    const auto toasts = [&] {
        std::vector<std::string> messages;
        for (int i = 0; i < top->childCount(); ++i) {
            const Toast* t = top->GetChild(i)->gameObject()->GetComponent<Toast>();
            if (t && !t->IsDestroyed()) messages.push_back(t->Message());
        }
        return messages;
    };
    // With game time stopped, the gap and the lifetime have to run on real time. The second toast
    // comes 0.3 s after the first and is dropped, not queued; the third comes at 0.65 s and is
    // taken.
    eng::Time::SetTimeScale(0);
    ui_->ShowToast("first");
    harness_.Step(0.3);
    ui_->ShowToast("second");
    EXPECT_EQ(toasts(), std::vector<std::string>{"first"});
    harness_.Step(0.35);
    ui_->ShowToast("third");
    EXPECT_EQ(toasts(), (std::vector<std::string>{"first", "third"}));
    // By now 3.85 s have passed since the first toast and 3.2 s since the third, and both must be
    // gone.
    harness_.Step(3.2);
    EXPECT_EQ(toasts(), std::vector<std::string>{}) << "each toast removes itself after its time";
    eng::Time::SetTimeScale(1);
}

TEST_F(HomeFlowTest, TheCoverHidesTheBannerAndRectangleAndBringsBackOnlyTheWantedOnes) {
    // SetUp waited just for the rewarded advertisement; the banner and the rectangle are started
    // here.
    mediation_->InitOtherAds();
    // Asks the network which views are on screen, not the manager which ones it wants. The two
    // differ while the cover is up, and that difference is what this test is about.
    auto visible = [&](TallowindSDK::services::AdFormat format) {
        for (const auto& v : harness_.ads()->Views())
            if (v.format == format && v.visible) return true;
        return false;
    };
    using TallowindSDK::services::AdFormat;
    struct Case {
        bool banner, mrec;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(fmt::format("banner wanted {}, rectangle wanted {}", c.banner, c.mrec));
        mediation_->ShowBanner(c.banner, false);
        mediation_->ShowMrec(c.mrec, false);
        // The starting state has to be on screen before the cover comes, or a view that was merely
        // still loading would look hidden by it.
        ASSERT_TRUE(harness_.StepUntil(
            [&] { return visible(AdFormat::Banner) == c.banner && visible(AdFormat::MRec) == c.mrec; }, 20));
        // Both start as true so that the checks below fail if the callback does not run at all.
        bool banner = true, mrec = true;
        // The callback runs once the cover is up, notes what is visible and starts the uncovering.
        // Two halves of 0.5 s fit into the 1.3 s stepped below.
        ui_->ShowSplash(
            true,
            [&] {
                banner = visible(AdFormat::Banner);
                mrec = visible(AdFormat::MRec);
                ui_->ShowSplash(false, nullptr, 0.5f);
            },
            0.5f);
        harness_.Step(1.3);
        EXPECT_FALSE(banner);
        EXPECT_FALSE(mrec);
        EXPECT_FALSE(ui_->IsShowSplash());
        // The wanted flags must have survived the cover, so that a view that was off before does
        // not come on with the uncovering.
        EXPECT_EQ(mediation_->IsShowingBanner, c.banner);
        EXPECT_EQ(mediation_->IsShowingMrec, c.mrec);
        ASSERT_TRUE(harness_.StepUntil(
            [&] { return visible(AdFormat::Banner) == c.banner && visible(AdFormat::MRec) == c.mrec; }, 5));
    }
}

TEST_F(HomeFlowTest, EnteringAndLeavingTheDollHouseTellsTheHouseAndMovesTheCamera) {
    DollHouseController* house = DollHouseController::Instance();
    CameraController* cameras = CameraController::Instance();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(house->ListRoom.size(), 6u);
    // Level 4 with the unlock index at 1 means that the player has earned more rooms than the
    // house has opened so far, so the first visit has rooms to unlock.
    eng::Prefs::SetInt("enable_doll_house", 1);
    UserData::CurrentLevel(4);
    UserData::IndexUnlockRoom(1);
    // One photograph is loaded, which makes index 0 the one valid doll.
    boot_->ListSpriteDoll.push_back(eng::Sprite::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"><rect width="10" height="20"/></svg>)",
        "doll"));
    UserData::DollInRoom(0, 0);
    UserData::DollInRoom(3, 4);  // past the photographs: the room stays empty
    boot_->IsShowMrec = true;
    ui_->SetActiveButtonDaily(true);
    ui_->SetActiveBtnBuildHome(true);
    // Kept so that the way back can be compared with where the camera started.
    const eng::Vector3 diaryView = cameras->transform()->position();

    // The second visit repeats the first with the tutorial, the event and the room unlocking
    // already behind it, which shows what happens once and what happens again.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(fmt::format("visit {}", visit));
        ASSERT_TRUE(Click("_btnBuild"));
        EXPECT_TRUE(boot_->IsShowDollHouse);
        EXPECT_FALSE(boot_->IsShowMrec);
        EXPECT_FALSE(ui_->Interacable) << "the camera is on its way";
        EXPECT_FALSE(Shown(ui_->BtnNextStory()));
        EXPECT_TRUE(Shown(ui_->BtnBack()));
        EXPECT_FALSE(Shown(ui_->CoinPanel()));
        EXPECT_FALSE(house->Room(0)->IsLocked());
        // On the second visit room 1 is already open, although the index was set back to 1: a room
        // opened in this scene is not locked again.
        EXPECT_EQ(house->Room(1)->IsLocked(), visit == 1);
        EXPECT_EQ(UserData::LevelUnLockNextRoom(), house->Room(2)->OpenLevel());
        EXPECT_TRUE(house->Room(0)->IsHasDoll);
        EXPECT_EQ(house->Room(0)->SpriteDoll(), boot_->ListSpriteDoll[0]);
        EXPECT_FALSE(house->Room(3)->IsHasDoll);
        // The click itself succeeds, but the screen takes no input while the camera moves, so the
        // house must stay open.
        ASSERT_TRUE(Click("_btnBack"));
        EXPECT_TRUE(boot_->IsShowDollHouse) << "the back button waits for the camera";

        // Slightly longer than the camera's move, after which the screen takes taps again and the
        // camera must stand at the house.
        harness_.Step(1.1);
        EXPECT_TRUE(ui_->Interacable);
        const eng::Vector3 cam = cameras->transform()->position();
        EXPECT_NEAR(cam.x, 40.0f, 1e-3f);
        EXPECT_NEAR(cam.y, 0.0f, 1e-3f);
        EXPECT_NEAR(cam.z, -65.0f, 1e-3f);
        EXPECT_EQ(house->IsTutShown(), visit == 1) << "the tutorial pointer only on the first visit";
        EXPECT_EQ(eng::Prefs::GetInt("click_doll_house"), 1);
        EXPECT_TRUE(Shown(ui_->TxtTab()));
        // Rooms 0 to 2 are open at level 4: the index moves past them and they unlock 2 s later.
        EXPECT_EQ(UserData::IndexUnlockRoom(), 3);
        // The saved index moves first and the locks open later, so stepping past the 2 s is needed
        // before the rooms are read.
        harness_.Step(2.1);
        for (int r = 0; r < 6; ++r) EXPECT_EQ(house->Room(r)->IsLocked(), r > 2) << "room " << r;
        // Still one event after the second visit, so a visit is reported the first time and not
        // again.
        EXPECT_EQ(CountEvents("Dollhouse_tap"), 1);

        // The tutorial pointer of the first visit is put away before the back button is used.
        house->ActiveTut(false);
        ASSERT_TRUE(Click("_btnBack"));
        EXPECT_FALSE(boot_->IsShowDollHouse);
        // Entering the house switched the home rectangle off, and leaving must bring the wish for
        // it back.
        EXPECT_TRUE(boot_->IsShowMrec);
        EXPECT_FALSE(Shown(ui_->TxtTab()));
        EXPECT_TRUE(Shown(ui_->CoinPanel()));
        EXPECT_TRUE(Shown(ui_->BtnNextStory()));
        EXPECT_FALSE(Shown(ui_->BtnBack()));
        harness_.Step(1.5);
        EXPECT_NEAR(cameras->transform()->position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(cameras->transform()->position().y, diaryView.y, 1e-3f) << "the diary sits where it was";
        // Leaving has not moved the index back, so it is reset here to give the second visit the
        // same starting value as the first.
        UserData::IndexUnlockRoom(1);
    }
}

TEST_F(HomeFlowTest, TheLevelThreeHintFiresOnceAndHoldsTheScreenOnlyForANewVisitorsCameraMove) {
    CameraController* cameras = CameraController::Instance();
    ASSERT_NE(cameras, nullptr);
    // The first four values set up the case. Hint tells whether the hint is recorded and reported,
    // held whether the check takes the screen away from the player.
    struct Case {
        int enableDollHouse, level;
        bool visited, moving;
        bool hint, held;
    };
    // The hint needs the doll house switched on and a level of exactly 3, so 2 and 4 give none.
    // Holding the screen needs, besides the hint, a player who has not visited the house and a
    // camera on its way.
    const Case cases[] = {
        {0, 3, false, true, false, false},
        {1, 2, false, true, false, false},
        {1, 4, false, true, false, false},
        {1, 3, true, true, true, false},
        {1, 3, false, true, true, true},
        // No camera move on its way (a skipped story): nothing would ever hand the screen back.
        {1, 3, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("doll house {}, level {}, visited {}, camera moving {}", c.enableDollHouse, c.level,
                                 c.visited, c.moving));
        ASSERT_TRUE(Settled());
        // The saved flag makes the hint a single event, so it has to be deleted for the case to
        // start afresh. Dollhouse_tap is the flag that marks an earlier visit.
        eng::Prefs::DeleteKey("tutclickHouse");
        eng::Prefs::SetInt("Dollhouse_tap", c.visited ? 1 : 0);
        eng::Prefs::SetInt("enable_doll_house", c.enableDollHouse);
        UserData::CurrentLevel(c.level);
        if (c.moving) cameras->MoveCamera({0, 6, 0});
        // Read after the camera has been started and before the check, so the comparison below
        // shows what the check itself changed.
        const bool movingInteracable = ui_->Interacable;
        // The log is not emptied between cases and two of them may already have reported this
        // name, so differences are compared.
        const int before = CountEvents("tutclickHouse");
        ui_->CheckTutClickDollHouse();
        EXPECT_EQ(UserData::CheckUniqueKey("tutclickHouse"), c.hint);
        EXPECT_EQ(CountEvents("tutclickHouse") - before, c.hint ? 1 : 0);
        EXPECT_EQ(ui_->Interacable, c.held ? false : movingInteracable);
        ui_->CheckTutClickDollHouse();
        EXPECT_EQ(CountEvents("tutclickHouse") - before, c.hint ? 1 : 0) << "once only";
        // Long enough for the camera to arrive. A held screen has to come free by itself here, as
        // nothing else in the test releases it.
        harness_.Step(1.0);
        EXPECT_TRUE(ui_->Interacable) << "the camera's arrival hands the screen back";
    }
}

// A returning player's home screen after a real boot: every launcher loads its view once onto
// its layer and reuses it; the settings hide the home rectangle while open.
TEST(HomeLaunchersTest, EachViewIsLoadedOnceOntoItsLayerAndTheSettingsLendTheRectangleBack) {
    // Types and profile have to be ready before the boot, which loads the scenes by itself.
    RegisterBootTypes();
    GameHarness h{MainScene("")};
    h.PrepareProfile({{"CurrentLevel", 4}, {"SelectedModelIndex", 1}});
    ASSERT_TRUE(h.Boot());
    ASSERT_TRUE(h.StepUntil(
        [] {
            // Both objects are fetched anew at each poll because they may not exist in the early
            // part of the boot.
            const UIManager* ui = UIManager::Instance();
            const GameManager* boot = GameManager::Instance();
            return ui && ui->IsEnable && boot && !boot->IsLoading && ui->Interacable;
        },
        15));
    eng::GameObject* splash = h.Find("Splash");
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return !splash->activeInHierarchy(); }, 5)) << "the cover has gone";
    UIManager* ui = UIManager::Instance();
    GameManager* boot = GameManager::Instance();
    MediationManager* mediation = MediationManager::Instance();
    ASSERT_TRUE(boot->IsShowMrec);
    // The diary's first page brings back everything the screen started without.
    const eng::GameObject* started[] = {ui->CoinPanel(), h.Find("BtnSetting"), ui->BtnDailyReward(),
                                        ui->BtnCollection() ? ui->BtnCollection()->gameObject() : nullptr};
    for (const eng::GameObject* shown : started) {
        // Guards the next line, and also catches a missing collection button, which the list holds
        // as null.
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy()) << shown->name();
    }

    // Opened from the home screen the settings take the rectangle and give it back on closing.
    for (bool homeMrec : {true, false}) {
        // The loop starts once with the rectangle allowed and once without. In the second round
        // closing the settings must not switch on a rectangle that was off before they opened.
        SCOPED_TRACE(fmt::format("home rectangle allowed {}", homeMrec));
        boot->IsShowMrec = homeMrec;
        ASSERT_NE(boot->GetAOA(), nullptr);
        // The request goes through the object that respects the flag set above, so with the flag
        // off the rectangle stays hidden although it was asked for.
        boot->GetAOA()->ShowMrec(true);
        ASSERT_EQ(mediation->IsShowingMrec, homeMrec);
        ASSERT_TRUE(h.Command("click type:UIManager.btnSetting").value("ok", false));
        ASSERT_NE(ui->SettingView(), nullptr);
        EXPECT_TRUE(ui->SettingView()->gameObject()->activeInHierarchy());
        EXPECT_FALSE(mediation->IsShowingMrec);
        EXPECT_FALSE(boot->IsShowMrec);
        // Lets the settings finish opening before their close button is clicked, and the step
        // after the click lets them finish hiding.
        h.Step(0.6);
        ASSERT_TRUE(h.Command("click type:SettingView._btnClose").value("ok", false));
        h.Step(0.6);
        EXPECT_FALSE(ui->SettingView()->gameObject()->activeInHierarchy());
        EXPECT_EQ(mediation->IsShowingMrec, homeMrec);
        EXPECT_EQ(boot->IsShowMrec, homeMrec);
    }

    // The view is a function because it does not exist before the first opening, so it has to be
    // looked up afterwards. The layer is the parent the view is expected under.
    struct Launch {
        const char* name;
        std::function<void()> open;
        std::function<Popup*()> view;
        eng::Transform* layer;
    };
    const Launch launches[] = {
        {"settings", [&] { ui->ShowSettingView(); }, [&] { return ui->SettingView(); }, ui->OverLayTop()},
        {"rate", [&] { ui->ShowRateView(); }, [&] { return ui->RateView(); }, ui->OverLayTop()},
        {"connection", [&] { ui->ShowConnectionView(); }, [&] { return ui->ConnectionView(); }, ui->OverLayTop()},
        {"reward", [&] { ui->ShowRewardView(1, {}); }, [&] { return ui->RewardView(); }, ui->OverLayTop()},
        {"unlock", [&] { ui->ShowUnlockView(nullptr, {}); }, [&] { return ui->UnlockView(); }, ui->PopupLayer()},
        {"daily reward", [&] { ui->ShowDailyRewardView(); }, [&] { return ui->DailyRewardView(); }, ui->PopupLayer()},
        {"collection", [&] { ui->ShowCollectionView(); }, [&] { return ui->CollectionView(); }, ui->PopupLayer()},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        Popup* first = nullptr;
        // The first round remembers the view and the second must give the same pointer, which
        // shows that nothing was loaded twice.
        for (int round = 0; round < 2; ++round) {
            l.open();
            Popup* view = l.view();
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->gameObject()->activeInHierarchy());
            EXPECT_EQ(view->transform()->parent(), l.layer);
            EXPECT_TRUE(ui->IsShowPopup);
            if (round == 0)
                first = view;
            else
                EXPECT_EQ(view, first) << "loaded once, shown again";
            h.Step(0.6);
            // The view is hidden directly and not through its close button, so the flags that
            // opening it raised are cleared by hand. A popup flag left on would keep later
            // launchers shut.
            view->gameObject()->SetActive(false);
            ui->IsBlockConnection = false;
            ui->IsShowPopup = false;
        }
    }

    // Another popup or the connection notice keeps the calendar, the collection and the rewards shut.
    struct Guard {
        bool popup, blocked;
        bool daily, collection, reward;
    };
    // An open popup stops all three launchers. The connection notice stops the calendar and the
    // collection but lets the reward view open from its button.
    for (const Guard& g : {Guard{true, false, false, false, false}, Guard{false, true, false, false, true}}) {
        SCOPED_TRACE(fmt::format("popup {}, connection notice {}", g.popup, g.blocked));
        ui->IsShowPopup = g.popup;
        ui->IsBlockConnection = g.blocked;
        ui->ShowDailyRewardView();
        EXPECT_EQ(ui->DailyRewardView()->gameObject()->activeSelf(), g.daily);
        ui->ShowCollectionView();
        EXPECT_EQ(ui->CollectionView()->gameObject()->activeSelf(), g.collection);
        // Set again so that the reward launcher meets the flag of this case whatever the two
        // launchers before it did. The three views can be used without null checks because the
        // loop above has loaded them.
        ui->IsShowPopup = g.popup;
        ui->ShowRewardViewInButton(UIManager::FREE_REWARD_TYPE);
        EXPECT_EQ(ui->RewardView()->gameObject()->activeSelf(), g.reward);
        for (Popup* v : std::initializer_list<Popup*>{ui->DailyRewardView(), ui->CollectionView(), ui->RewardView()})
            v->gameObject()->SetActive(false);
    }
    ui->IsBlockConnection = false;
}

// The diary's buttons stand in the diary's battle frame, whose place on screen changes with the
// screen's shape (the camera widens its view in steps) while the interface scales smoothly.
TEST(HomeDiaryButtonsTest, TheBattleButtonStandsInTheDiarysFrameOnEveryScreenShape) {
    RegisterBootTypes();
    struct Shape {
        int width, height;
    };
    // A common phone shape, a taller one and a wider tablet shape. Each gets a harness of its own,
    // as the screen size is an option given when the harness is built.
    for (const Shape& shape : {Shape{540, 960}, Shape{540, 1170}, Shape{768, 1024}}) {
        SCOPED_TRACE(fmt::format("{} x {}", shape.width, shape.height));
        GameHarness::Options o = MainScene();
        o.screenWidth = shape.width;
        o.screenHeight = shape.height;
        GameHarness h{o};
        h.PrepareProfile({{"CurrentLevel", 2}});
        h.Frames(2);
        UIManager* ui = UIManager::Instance();
        GameController* story = GameController::Instance();
        CameraController* cameras = CameraController::Instance();
        ASSERT_TRUE(ui && story && cameras && story->DiaryBook());
        // The frame's place on screen depends on the camera, so the measurement waits until the
        // screen is settled, and one more frame lets the button follow.
        ASSERT_TRUE(h.StepUntil([&] { return ui->Interacable && !ui->IsShowSplash(); }, 10));
        h.Frames(1);
        const eng::GameObject* frame = story->DiaryBook()->FrameBattle();
        ASSERT_TRUE(frame && frame->activeInHierarchy());
        const auto* look = frame->GetComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(look && look->sprite());
        // Half the sprite's size in world units. The horizontal scale is used for both directions,
        // so the frame must be scaled evenly.
        const eng::Vector3 half = 0.5f * eng::Vector3{look->sprite()->size().x, look->sprite()->size().y, 0} *
                                  frame->transform()->lossyScale().x;
        const eng::Camera* cam = cameras->MainCam();
        // The lower left and upper right corners of the frame on screen.
        const eng::Vector3 low = cam->WorldToScreenPoint(frame->transform()->position() - half);
        const eng::Vector3 high = cam->WorldToScreenPoint(frame->transform()->position() + half);

        ASSERT_TRUE(Shown(ui->BtnBattle()));
        // Corner 0 is the lower left and corner 2 the upper right. They are compared with screen
        // points directly, which relies on the interface using screen pixels as its world units.
        const auto battle = dynamic_cast<eng::RectTransform*>(ui->BtnBattle()->transform())->GetWorldCorners();
        EXPECT_GE(battle[0].x, low.x);
        EXPECT_GE(battle[0].y, low.y);
        EXPECT_LE(battle[2].x, high.x);
        EXPECT_LE(battle[2].y, high.y);
        // The next-story button keeps its place under the battle button.
        const auto next = dynamic_cast<eng::RectTransform*>(ui->BtnNextStory()->transform())->GetWorldCorners();
        EXPECT_LT(next[2].y, battle[0].y);
        // The centres of the two buttons may differ by at most half a pixel across.
        EXPECT_NEAR((next[0].x + next[2].x) / 2, (battle[0].x + battle[2].x) / 2, 0.5f);
    }
}

// A skipped level is reported once, also when the same level is skipped again after a restart.
TEST(HomeSkipRestartTest, ASkipIsReportedOncePerLevelAcrossARestart) {
    RegisterBootTypes();
    // Carries the saved preferences from the first run into the second, as the disk would over a
    // restart.
    std::map<std::string, GameHarness::PrefValue> profile;
    {
        // The inner block ends this harness before the second one starts, so just the copied
        // preferences pass from one to the other.
        GameHarness first{MainScene()};
        first.Frames(2);
        UserData::CurrentLevel(5);
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->SkipStory();
        // A skip moves the level on, so it has to be set back to skip the same one twice.
        UserData::CurrentLevel(5);  // the same level skipped again
        ui->SkipStory();
        first.Frames(2);
        EXPECT_EQ(CountEvents("Skip_story_5"), 1);
        const auto prefs = first.Command("prefs");
        // Whole numbers and strings are carried over and values of other types are left out. The
        // skip flag is a whole number.
        for (const auto& [key, value] : prefs["prefs"].items()) {
            if (value.is_number_integer())
                profile[key] = value.get<int>();
            else if (value.is_string())
                profile[key] = value.get<std::string>();
        }
    }
    // Makes sure the flag really came across; without it the second run would fail for a reason
    // that has nothing to do with the skip.
    ASSERT_EQ(std::get<int>(profile.at("Skip_story_5")), 1);
    GameHarness second{MainScene()};
    second.PrepareProfile(profile);
    second.Frames(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    UserData::CurrentLevel(5);
    // The second run has an empty event log, so a count of 0 for level 5 means that the saved flag
    // kept it quiet. Level 6 is skipped as well to show that reporting still works in this run.
    ui->SkipStory();
    UserData::CurrentLevel(6);
    ui->SkipStory();
    second.Frames(2);
    EXPECT_EQ(CountEvents("Skip_story_5"), 0);
    EXPECT_EQ(CountEvents("Skip_story_6"), 1);
}

// In the battle scene the event button declines and hides itself.
TEST(HomeBattleSceneTest, TheEventButtonAnswersThatNoAdvertisementIsAvailable) {
    RegisterBootTypes();
    GameHarness h{MainScene("Battle")};
    // The battle scene carries its own home screen (splash, settings, popups).
    h.Frames(4);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // The switch and the request are both given so that the button is on screen before it is
    // clicked.
    eng::Prefs::SetInt("enable_halloween", 1);
    ui->EnableHalloween(true);
    ASSERT_TRUE(Shown(ui->BtnHalloween()));
    ASSERT_TRUE(h.Command("click type:UIManager._btnHalloween").value("ok", false));
    EXPECT_FALSE(Shown(ui->BtnHalloween()));
    EXPECT_FALSE(UserData::IsFirstPlayHalloween()) << "nothing was played";
    std::vector<std::string> messages;
    // Collects the toasts of the whole scene, so the comparison also fails if a second message
    // appears beside the expected one.
    for (const Toast* t : eng::FindObjectsOfType<Toast>()) messages.push_back(t->Message());
    EXPECT_EQ(messages, std::vector<std::string>{"Ads is not available!"});
}

// The home screen before the remote values are ready: the doll-house button does what it is told.
class HomeBeforeRemoteTest : public ::testing::Test {
protected:
    // The engine is created here, not as a plain member, because the preferences, the data folder,
    // the types and the content root have to be ready first. The reset removes a home screen left
    // registered by an earlier test.
    HomeBeforeRemoteTest() {
        store_ = std::make_unique<eng::PreferenceStore>(dir_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        eng::DataFolder::Init(dir_.path());
        RegisterAllTypes();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
        UIManager::Reset();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(0.05));
        EXPECT_TRUE(engine_->Service<eng::GraphicsDevice>().InitHeadless(540, 960));
        // The remote-values front is up, its services are not.
        eng::GameObject::Create("FirebaseManager")->AddComponent<TallowindSDK::FirebaseManager>();
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/Localization"));
        home_ = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/HomeScreen"));
        // One frame lets the new objects start before a test reads them.
        engine_->Frame();
    }
    // The engine goes first, while its objects can still reach the preferences. Prefs then lets go
    // of the store before the store is freed, and the folder, declared first, is removed last.
    ~HomeBeforeRemoteTest() override {
        engine_.reset();
        UIManager::Reset();
        eng::Prefs::SetStore(nullptr);
        store_.reset();
    }

    wt_test::TempFolder dir_{"home"};
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    eng::GameObject* home_ = nullptr;
};

TEST_F(HomeBeforeRemoteTest, TheDollHouseButtonFollowsTheCallerUntilTheRemoteValuesAreReady) {
    ASSERT_NE(home_, nullptr);
    UIManager* ui = home_->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(TallowindSDK::FirebaseManager::IsReady());
    // The saved switch says off, yet the button must follow the caller, because the switch has no
    // say until the remote values are ready.
    eng::Prefs::SetInt("enable_doll_house", 0);
    // Asking for it again after hiding it shows that the first request was not simply left
    // standing.
    for (bool asked : {true, false, true}) {
        ui->SetActiveBtnBuildHome(asked);
        EXPECT_EQ(Shown(ui->BtnBuild()), asked);
    }
    // The screen starts with its coin panel, settings, event and daily-reward buttons hidden and
    // the banner's stand-in shown.
    EXPECT_FALSE(Shown(ui->CoinPanel()));
    EXPECT_FALSE(Shown(ui->BtnDailyReward()));
    EXPECT_FALSE(Shown(ui->BtnHalloween()));
    EXPECT_TRUE(Shown(ui->FakeBanner()));
}

}  // namespace
