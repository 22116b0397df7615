/*
 * Tests the splash fade, the banner and rectangle ads around it, and the switches that decide
 * which home-screen elements appear. The fixture tests drive the main scene without the boot
 * object: they call the UI, step the harness through a fade, then check alpha, active state and
 * callbacks. The last test boots the game through its own harness instead, because it needs the
 * boot object's flags and its app-open ad manager. Preferences and the mediation singleton are
 * shared state, so the table-driven tests write their inputs afresh for each row.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterBootTypes.h"
#include "game/shell/UIManager.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/game/shell/MainSceneFixture.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"

#include <string>
#include <vector>

namespace {

using TallowindSDK::MediationManager;

using testsupport::FindAny;

// The home screen on its own: the main scene without the boot object.
class HomeScreenTest : public shelltest::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lookup would run on a half-built scene.
        if (HasFatalFailure()) return;
        splash_ = FindAny("Splash");
        // A fatal failure here makes gtest skip the test body, which is why the tests use splash_
        // without a null check.
        ASSERT_NE(splash_, nullptr);
    }
    float SplashAlpha() const { return splash_->GetComponent<eng::CanvasGroup>()->alpha(); }
    eng::GameObject* splash_ = nullptr;
};

TEST_F(HomeScreenTest, TheSplashCoversAndUncoversOnRealTimeEvenWhilePaused) {
    std::vector<std::string> calls;
    eng::Time::SetTimeScale(0);
    ui_->ShowSplash(
        true, [&] { calls.push_back("covered"); }, 0.5f);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // covering unpauses the game
    EXPECT_TRUE(ui_->IsShowSplash());
    EXPECT_TRUE(splash_->activeSelf());
    eng::Time::SetTimeScale(0);  // a popup pauses again while the cover fades in
    // Half of the 0.5 s fade has passed, so alpha should be near the middle. With the time scale
    // at 0, a fade driven by scaled time would still be at its start.
    harness_.Step(0.25);
    EXPECT_GT(SplashAlpha(), 0.2f);
    EXPECT_LT(SplashAlpha(), 0.8f);
    // Brings the total to 0.55 s, just past the end of the fade, so the callback must have run
    // exactly once.
    harness_.Step(0.3);
    EXPECT_EQ(calls, std::vector<std::string>{"covered"});
    EXPECT_FLOAT_EQ(SplashAlpha(), 1.0f);
    EXPECT_TRUE(splash_->activeSelf());

    ui_->ShowSplash(
        false, [&] { calls.push_back("uncovered"); }, 0.5f);
    // The query flips as soon as uncovering is requested, while the object is only expected to be
    // inactive once the fade has finished.
    EXPECT_FALSE(ui_->IsShowSplash());
    harness_.Step(0.55);
    EXPECT_EQ(calls, (std::vector<std::string>{"covered", "uncovered"}));
    EXPECT_FALSE(splash_->activeSelf());
}

TEST_F(HomeScreenTest, ANewSplashStopsTheRunningFadeWhoseCallbackNeverRuns) {
    int first = 0, second = 0;
    ui_->ShowSplash(
        true, [&] { ++first; }, 0.5f);
    harness_.Step(0.3);
    ui_->ShowSplash(
        true, [&] { ++second; }, 0.5f);
    EXPECT_FLOAT_EQ(SplashAlpha(), 0.0f);  // covering again starts from clear
    // The first fade would have ended by now (0.3 + 0.4 = 0.7 s), but the second is only 0.4 s
    // into its 0.5 s, so neither callback may have run.
    harness_.Step(0.4);
    EXPECT_EQ(second, 0);
    harness_.Step(0.15);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A further full second shows that the first callback was dropped, not merely delayed.
    harness_.Step(1);
    EXPECT_EQ(first, 0);
}

TEST_F(HomeScreenTest, TheCoverKeepsWhatTheBannerAndRectangleAreWantedFor) {
    MediationManager* mediation = MediationManager::Instance();
    // One ad is wanted and the other is not, so a cover that restored both or neither would fail.
    mediation->ShowBanner(true, false);
    mediation->ShowMrec(false, false);
    ui_->ShowSplash(
        true, [&] { ui_->ShowSplash(false, nullptr, 0.5f); }, 0.5f);
    // Covering and uncovering take 0.5 s each, and the second starts from the first one's
    // callback, so 1.2 s leaves room for both.
    harness_.Step(1.2);
    EXPECT_FALSE(splash_->activeSelf());
    EXPECT_TRUE(mediation->IsShowingBanner);
    EXPECT_FALSE(mediation->IsShowingMrec);
}

TEST_F(HomeScreenTest, RemoteSwitchesDecideTheDollHouseAndEventButtons) {
    struct Case {
        int dollHouse, halloween;
        bool enable, buildShown, eventShown;
    };
    // The build button follows the doll-house switch alone, while the event button needs both its
    // switch and the request. The last row has the event switch on but asks for false, so the
    // button stays hidden.
    const Case cases[] = {
        {1, 1, true, true, true},
        {0, 1, true, false, true},
        {1, 0, true, true, false},
        {1, 1, false, true, false},
    };
    // The remote values are in as the game starts; the doll-house switch then also holds the
    // button down when something asks for it.
    ASSERT_TRUE(TallowindSDK::FirebaseManager::IsReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "doll house " << c.dollHouse << ", event " << c.halloween << ", asked "
                                        << c.enable);
        eng::Prefs::SetInt("enable_doll_house", c.dollHouse);
        eng::Prefs::SetInt("enable_halloween", c.halloween);
        ui_->SetActiveBtnBuildHome(true);
        EXPECT_EQ(FindAny("BtnBuild")->activeSelf(), c.buildShown);
        // Asks for the button again so that the doll-house check runs after a fresh request to
        // show it; the result must match the first check.
        ui_->SetActiveBtnBuildHome(true);
        ui_->CheckActiveBtnDollHouse();
        ui_->EnableHalloween(c.enable);
        EXPECT_EQ(FindAny("BtnBuild")->activeSelf(), c.buildShown);
        EXPECT_EQ(FindAny("BtnHalloween")->activeSelf(), c.eventShown);
    }
}

// The home rectangle only shows on the home screen with its flag set and the doll house shut.
TEST(HomeRectangleTest, ShowsOnlyOnTheHomeScreenWithTheFlagSetAndTheDollHouseShut) {
    RegisterBootTypes();
    GameHarness h;
    ASSERT_TRUE(h.Boot());
    h.Frames(2);
    GameManager* boot = GameManager::Instance();
    AppOpenAdManager* aoa = boot->GetAOA();
    MediationManager* mediation = MediationManager::Instance();
    struct Case {
        bool home, flag, dollHouse, asked, shown;
    };
    // The first row meets every condition, and each later row changes just one of them, so a
    // failure points to the condition that was ignored.
    const Case cases[] = {
        {true, true, false, true, true}, {false, true, false, true, false}, {true, false, false, true, false},
        {true, true, true, true, false}, {true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.home << c.flag << c.dollHouse << c.asked);
        boot->IsHome(c.home);
        boot->IsShowMrec = c.flag;
        boot->IsShowDollHouse = c.dollHouse;
        // Starts from the opposite of the expected state, so a call that did nothing would fail
        // the row.
        mediation->ShowMrec(!c.shown, false);
        eng::Log::Capture log;
        aoa->ShowMrec(c.asked);
        EXPECT_EQ(mediation->IsShowingMrec, c.shown);
        // The log records the request, not the outcome: the second row logs True although the
        // rectangle stays hidden.
        EXPECT_TRUE(log.Contains(c.asked ? "show mrect True" : "show mrect False"));
    }
    // In a story the rectangle ignores the home screen and sets the flag; hiding leaves it.
    boot->IsHome(false);
    aoa->ShowMrectInStory(true);
    EXPECT_TRUE(boot->IsShowMrec);
    EXPECT_TRUE(mediation->IsShowingMrec);
    aoa->HideMrec(false);
    EXPECT_TRUE(boot->IsShowMrec);
    EXPECT_FALSE(mediation->IsShowingMrec);
    // Without the remote switch no request changes anything.
    eng::Prefs::SetInt("show_mrec_MAX", 0);
    // The rectangle is hidden at this point, and the same call showed it earlier, so staying
    // hidden is down to the switch.
    aoa->ShowMrectInStory(true);
    EXPECT_FALSE(mediation->IsShowingMrec);
}

}  // namespace
