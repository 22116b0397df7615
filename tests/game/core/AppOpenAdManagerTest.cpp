/*
 * Exercises the app-open advertisement through a launch, a return to the app, expiry and the end
 * of a run, on a local ad network and stepped game time. All tests but one build an AppOpenStage;
 * they let the ads gate decide or end the run early, then compare the network's state, the log and
 * the flags. The skip and showing flags of MediationManager are static and are changed by showing,
 * clicking and returning, so the order of calls within a test matters. The remaining test boots
 * the whole game through GameHarness to follow a launch as far as the home screen.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/UMPManager.h"
#include "tests/game/core/AppOpenFixture.h"
#include "tests/support/GameHarness.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace appopen_test;
using namespace std::chrono_literals;

// A profile that has already opened the game, so its launch is not a first open. Level 3 is high
// enough for advertisements on a return to the app; the resume test lowers it to 1 to see them
// held back.
const std::map<std::string, GameHarness::PrefValue> kReturning{{"IsFirstOpen", 1}, {"CurrentLevel", 3}};

// An event without an ad_format reads as an empty string here, so it is passed over instead of
// raising an error.
int CountEvents(const std::string& name, const std::string& format) {
    int n = 0;
    for (const auto& e : TallowindSDK::KitStartup::EventsJson()) {
        if (e["name"] == name && e["params"].value("ad_format", std::string()) == format) ++n;
    }
    return n;
}

// Each case gets a fresh stage with its own profile, remote switches and network behaviour. A
// first launch needs both switches on for an advertisement; a returning player needs only
// show_open_ads, which is why the third case, with just the first-open switch on, shows nothing.
TEST(AppOpenAdTest, LaunchAdvertisementFollowsTheRemoteSwitchesAndEndsLoadingWhenItCloses) {
    enum class Outcome { NoAdLoadingClosed, Shown, OpenFailsLoadingStays };
    struct Case {
        const char* name;
        bool firstLaunch;
        bool showOpenAds, showOnFirstOpen;
        std::string adsJson;
        Outcome outcome;
    };
    const std::string failingLoads = R"({"units": {"tw-test-app-open": {"pattern": "F"}}})";
    const std::string failingShows = R"({"units": {"tw-test-app-open": {"displayFails": true}}})";
    const Case cases[] = {
        {"first launch, not on first opens", true, true, false, "", Outcome::NoAdLoadingClosed},
        {"first launch, also on first opens", true, true, true, "", Outcome::Shown},
        {"returning, switched off", false, false, true, "", Outcome::NoAdLoadingClosed},
        {"returning, switched on", false, true, false, "", Outcome::Shown},
        {"returning, no advertisement to load", false, true, false, failingLoads, Outcome::NoAdLoadingClosed},
        {"returning, the advertisement fails to open", false, true, false, failingShows,
         Outcome::OpenFailsLoadingStays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the stage, because the first-open message is logged while the stage's
        // constructor creates the manager.
        eng::Log::Capture log;
        // An empty profile makes a first launch. Both switches are written over the published
        // values in each case, so the outcome does not depend on what the published file says
        // about them.
        AppOpenStage stage({c.firstLaunch ? std::map<std::string, GameHarness::PrefValue>{} : kReturning,
                            {{{"show_open_ads", c.showOpenAds}, {"show_open_ads_first_open", c.showOnFirstOpen}}},
                            c.adsJson});
        ASSERT_NE(stage.aoa(), nullptr);
        EXPECT_EQ(stage.aoa()->IsFirstOpen(), c.firstLaunch);
        EXPECT_TRUE(log.Contains(std::string("===> AOA Is First Open ") + (c.firstLaunch ? "True" : "False")));
        // Only the first launch of an installation counts as one.
        EXPECT_EQ(eng::Prefs::GetInt(AppOpenAdManager::IS_FIRST_OPEN_KEY), 1);

        stage.RunUntilGateDecided();
        EXPECT_TRUE(stage.aoa()->IsInited());
        // Where no advertisement may show, loading ends with the remote values, before any load.
        if (!c.showOpenAds || (c.firstLaunch && !c.showOnFirstOpen)) {
            EXPECT_FALSE(stage.boot()->IsLoading);
            EXPECT_TRUE(log.Contains(" AOA Checking show condition false"));
        }
        const bool shown = stage.WaitForAppOpen();
        EXPECT_EQ(shown, c.outcome == Outcome::Shown);
        switch (c.outcome) {
            case Outcome::NoAdLoadingClosed:
                EXPECT_FALSE(stage.boot()->IsLoading);
                EXPECT_FALSE(MediationManager::IsShowingAds());
                break;
            case Outcome::OpenFailsLoadingStays:
                EXPECT_TRUE(log.ContainsPart("!===>AOA: App open ad failed to open full screen content with error : "));
                // A failed opening does not end loading the way a failed load does; what follows
                // it is a second load.
                EXPECT_TRUE(stage.boot()->IsLoading);
                EXPECT_GE(stage.AppOpenLoads(), 2) << "a new advertisement is asked for";
                break;
            case Outcome::Shown: {
                EXPECT_TRUE(stage.boot()->IsLoading) << "the loading screen waits for the advertisement";
                EXPECT_TRUE(MediationManager::IsShowingAds());
                // Showing sets the skip flag, so the next return to the app does not bring up
                // another advertisement at once.
                EXPECT_TRUE(MediationManager::IsSkipResumeAds);
                EXPECT_TRUE(stage.aoa()->IsDisplayed());
                const int loads = stage.AppOpenLoads();
                ASSERT_TRUE(stage.h().WatchFullScreenAd(false));
                EXPECT_TRUE(log.Contains("AOA: App open ad full screen content closed."));
                EXPECT_FALSE(stage.boot()->IsLoading);
                EXPECT_FALSE(MediationManager::IsShowingAds());
                // The next one is loaded but waits for a return to the app.
                EXPECT_EQ(stage.AppOpenLoads(), loads + 1);
                stage.h().Step(1);
                EXPECT_TRUE(stage.aoa()->HasAd());
                EXPECT_FALSE(stage.AppOpenShowing());
                EXPECT_EQ(CountEvents("ad_impression", "Open Ads"), 1);
                break;
            }
        }
        if (c.outcome != Outcome::Shown) {
            EXPECT_FALSE(stage.aoa()->IsDisplayed());
        }
        EXPECT_EQ(log.ContainsPart("app open ad failed to load an ad with error : "), c.adsJson == failingLoads);
    }
}

// The load takes 2000 ms, so the advertisement arrives only after DoneLoading. It is kept, as
// HasAd reports, but not put on screen, because the launch advertisement is tied to IsLoading
// still being set.
TEST(AppOpenAdTest, AnAdvertisementReadyAfterLoadingEndedIsNotShownAtLaunch) {
    eng::Log::Capture log;
    AppOpenStage stage({kReturning, {}, R"({"units": {"tw-test-app-open": {"latencyMs": 2000}}})"});
    stage.RunUntilGateDecided();
    // Still loading here means that the gate let the launch advertisement through; a closed gate
    // would have ended loading itself, and the check for the cancelled show would prove nothing.
    ASSERT_TRUE(stage.boot()->IsLoading);
    stage.boot()->DoneLoading();  // the loading bar ran out first
    ASSERT_TRUE(stage.h().StepUntil([&] { return stage.aoa()->HasAd(); }, 3));
    stage.h().Step(0.5);
    EXPECT_FALSE(stage.AppOpenShowing());
    EXPECT_TRUE(log.Contains(" AOA: Loading done, cancel AOA"));
}

// A returning player whose launch showed no advertisement: one is loaded and waits.
AppOpenStage::Setup QuietLaunch() { return {kReturning, {{{"show_open_ads", false}}}, ""}; }

// The rows run in order on one stage and share its level, preferences and skip flag, so each
// depends on the one before. The flag set at start-up uses up the first return. At level 1 the
// return leaves the flag alone, so the click made there is still in force at level 3 and uses up
// that return too. The fifth return finds the flag clear and shows an advertisement, which sets it
// again for the sixth.
TEST(AppOpenAdTest, ReturningToTheAppShowsOneFromLevelTwoUnlessSkippedOrSwitchedOff) {
    struct Return {
        const char* name;
        std::function<void(AppOpenStage&)> before;
        bool shown;
        bool skipAfter;  // IsSkipResumeAds once the check has run
    };
    const auto level = [](int n) { return [n](AppOpenStage&) { UserData::CurrentLevel(n); }; };
    const auto bannerClick = [](AppOpenStage&) {
        auto* mediation = MediationManager::Instance();
        MediationManager::Kit()->Banner.OnAdClicked.Invoke(mediation->BANNER_ID(), {});
    };
    const auto resumeAds = [](bool on) {
        return [on](AppOpenStage&) { eng::Prefs::SetInt("resume_ads", on ? 1 : 0); };
    };
    const Return returns[] = {
        {"the first return after launch", nullptr, false, false},
        {"level 1, after a banner click",
         [&](AppOpenStage& s) {
             level(1)(s);
             bannerClick(s);
         },
         false, true},
        {"level 3 again, the click is still remembered", level(3), false, false},
        {"after a banner click", bannerClick, false, false},
        {"the next return", nullptr, true, true},
        {"right after the resume advertisement", nullptr, false, false},
        {"with resume advertisements switched off", resumeAds(false), false, false},
        {"switched on again", resumeAds(true), true, true},
    };
    AppOpenStage stage(QuietLaunch());
    stage.RunUntilGateDecided();
    ASSERT_TRUE(stage.h().StepUntil([&] { return stage.aoa()->HasAd(); }, 2));
    ASSERT_FALSE(stage.boot()->IsLoading);
    EXPECT_TRUE(MediationManager::IsSkipResumeAds) << "set by the mediation front at start-up";
    for (const Return& r : returns) {
        SCOPED_TRACE(r.name);
        if (r.before) r.before(stage);
        eng::Log::Capture log;
        stage.LeaveAndReturn();
        EXPECT_TRUE(log.Contains(" AOA: App State changed to : Background"));
        EXPECT_TRUE(log.Contains(" AOA: App State changed to : Foreground"));
        stage.h().Frames(1);
        EXPECT_EQ(stage.AppOpenShowing(), r.shown);
        EXPECT_EQ(stage.aoa()->IsShowAdsResume(), r.shown);
        EXPECT_EQ(log.Contains("====> Tallowind SDK: Reset Time"), r.shown)
            << "no interstitial right after a resume advertisement";
        EXPECT_EQ(log.Contains("Is Load Done True") && log.Contains("show aoa"), r.shown);
        if (r.shown) {
            // Closed before the next row, because a return with a full-screen advertisement up
            // makes no resume check at all.
            ASSERT_TRUE(stage.h().WatchFullScreenAd(false));
        }
        EXPECT_FALSE(stage.aoa()->IsShowAdsResume());
        EXPECT_EQ(MediationManager::IsSkipResumeAds, r.skipAfter);
        stage.h().Step(1);  // the next advertisement loads
    }
}

TEST(AppOpenAdTest, TheResumeCheckWaitsHalfASecondOfGameTimeAndNotWhileAnAdvertisementShows) {
    AppOpenStage stage(QuietLaunch());
    stage.RunUntilGateDecided();
    ASSERT_TRUE(stage.h().StepUntil([&] { return stage.aoa()->HasAd(); }, 2));
    // Start-up leaves the flag set, and the first return would be spent on clearing it.
    MediationManager::IsSkipResumeAds = false;

    // Another full-screen advertisement on screen: no check at all.
    MediationManager::ToggleIsShowingAds(true);
    stage.LeaveAndReturn();
    EXPECT_FALSE(stage.AppOpenShowing());
    MediationManager::ToggleIsShowingAds(false);

    // A paused game holds the check until it runs again.
    stage.boot()->PauseGame(true);
    // Two seconds of frames are four times the delay, yet the check is still pending: it counts
    // game time, which stands still while paused.
    stage.LeaveAndReturn(2);
    EXPECT_TRUE(stage.aoa()->IsResumeCheckPending());
    EXPECT_FALSE(stage.AppOpenShowing());
    stage.boot()->PauseGame(false);
    // The delay runs only from here: 0.4 s is too early, and 0.55 s in all is past the half
    // second.
    stage.h().Step(AppOpenAdManager::RESUME_DELAY - 0.1);
    EXPECT_FALSE(stage.AppOpenShowing());
    stage.h().Step(0.15);
    EXPECT_TRUE(stage.AppOpenShowing());
}

// The boundary belongs to the expired side: after 239 minutes the advertisement is still good,
// after exactly 240 it is replaced. Both ways of showing one are tried, the return to the app and
// the direct ShowAppOpenAd of a launch.
TEST(AppOpenAdTest, AnAdvertisementLoadedFourHoursAgoIsReplacedInsteadOfShown) {
    struct Case {
        const char* name;
        std::chrono::minutes age;
        bool atLaunch;  // else on a return to the app
        bool replaced;
    };
    const Case cases[] = {
        {"on return, just under four hours", 239min, false, false},
        {"on return, four hours", 240min, false, true},
        {"on return, a day", 24h, false, true},
        {"at launch, just under four hours", 239min, true, false},
        {"at launch, four hours", 240min, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOpenStage stage(QuietLaunch());
        stage.RunUntilGateDecided();
        ASSERT_TRUE(stage.h().StepUntil([&] { return stage.aoa()->HasAd(); }, 2));
        const auto firstExpiry = stage.aoa()->ExpireTime();
        // Exact equality holds because the stage's clock stands still until Advance moves it;
        // stepping game time does not age the advertisement.
        EXPECT_EQ(firstExpiry, AppOpenAdManager::Now() + AppOpenAdManager::EXPIRE_AFTER);
        const int loads = stage.AppOpenLoads();
        stage.Advance(c.age);
        EXPECT_EQ(stage.aoa()->IsAdAvailable(), !c.replaced);
        eng::Log::Capture log;
        if (c.atLaunch) {
            // Restores the conditions of a launch: QuietLaunch served show_open_ads as false, and
            // the gate ended loading because of it.
            stage.boot()->IsLoading = true;
            eng::Prefs::SetInt("show_open_ads", 1);
            stage.aoa()->ShowAppOpenAd();
        } else {
            MediationManager::IsSkipResumeAds = false;
            // 0.6 s is just past the resume delay, so a replacement has been asked for but is not
            // yet on screen when the next checks look.
            stage.LeaveAndReturn(0.6);
        }
        EXPECT_EQ(stage.AppOpenShowing(), !c.replaced) << "an old advertisement is never shown";
        EXPECT_EQ(stage.AppOpenLoads(), loads + (c.replaced ? 1 : 0));
        EXPECT_EQ(log.Contains(" AOA: Loading the app open ad."), c.replaced && !c.atLaunch);
        if (!c.replaced) continue;
        // The fresh one counts from its own load and is shown when it arrives.
        ASSERT_TRUE(stage.WaitForAppOpen());
        // The new expiry is the new load time plus the same span: in the 240-minute rows it falls
        // eight hours after the first load, in the 24-hour row 28 hours after it.
        EXPECT_EQ(stage.aoa()->ExpireTime(), firstExpiry + c.age);
    }
}

// Asking for the rectangle and getting it are separate: an open doll house turns off the wish in
// the mediation front, while the boot object's IsShowMrec stays or becomes true. EnableMrec sets
// that flag itself, which its rows show by starting from false.
TEST(AppOpenAdTest, TheHomeMrecIsTakenOffScreenAndUnwantedWhileTheDollHouseIsOpen) {
    struct Row {
        const char* name;
        bool home, flag, dollHouse;  // the screen before the call
        std::function<void(AppOpenAdManager&)> call;
        bool wanted;     // IsShowingMrec of the mediation front, and on screen
        bool flagAfter;  // IsShowMrec of the boot object
    };
    const auto showMrec = [](bool on) { return [on](AppOpenAdManager& a) { a.ShowMrec(on); }; };
    const auto enable = [](AppOpenAdManager& a) { a.EnableMrec(); };
    // The other home-screen conditions and the in-story operations: HomeRectangleTest.
    const Row rows[] = {
        {"home", true, true, false, showMrec(true), true, true},
        {"doll house open: hidden and no longer wanted", true, true, true, showMrec(true), false, true},
        {"enabled again on the home screen", true, false, false, enable, true, true},
        {"enabled in the doll house", true, false, true, enable, false, true},
    };
    AppOpenStage stage(QuietLaunch());
    stage.RunUntilGateDecided();
    auto* mediation = MediationManager::Instance();
    const std::string unit = mediation->MREC_ID();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Start from the opposite of what is expected, so each row shows its own effect.
        mediation->ShowMrec(!r.wanted, false);
        stage.h().Step(0.5);
        GameManager* boot = stage.boot();
        boot->IsHome(r.home);
        boot->IsShowMrec = r.flag;
        boot->IsShowDollHouse = r.dollHouse;
        eng::Log::Capture log;
        r.call(*stage.aoa());
        EXPECT_EQ(mediation->IsShowingMrec, r.wanted);
        EXPECT_EQ(boot->IsShowMrec, r.flagAfter);
        // Logged in each row, also where the rectangle ends up hidden, so the message records the
        // request and not the result.
        EXPECT_TRUE(log.Contains("show mrect True"));
        stage.h().Step(0.5);
        EXPECT_EQ(stage.ads().IsMRecVisible(unit), r.wanted);
    }
}

// Boots the real game instead of a stage, so that the end of loading can be followed through the
// splash to the rectangle on the home screen.
TEST(AppOpenAdTest, AtLaunchTheLoadingScreenWaitsForTheAdvertisementAndTheHomeMrecFollows) {
    GameHarness h;
    h.PrepareProfile(kReturning);
    ASSERT_TRUE(h.Boot());
    ASSERT_TRUE(h.StepUntil([&] { return h.ads()->FullScreenFormat() == AdFormat::AppOpen; }, 3));
    GameManager* boot = GameManager::Instance();
    ASSERT_NE(boot, nullptr);
    h.Step(2);
    EXPECT_TRUE(boot->IsLoading);
    ASSERT_TRUE(h.WatchFullScreenAd(false));
    EXPECT_FALSE(boot->IsLoading) << "closing the advertisement ends loading";
    EXPECT_LT(eng::Engine::Current().time().time, 5.0);
    // The splash uncovers the home screen with its medium rectangle.
    auto* mediation = MediationManager::Instance();
    ASSERT_TRUE(h.StepUntil([&] { return mediation->IsShowingMrec; }, 3));
    EXPECT_TRUE(boot->IsHome());
    h.Step(0.5);
    EXPECT_TRUE(h.ads()->IsMRecVisible(mediation->MREC_ID()));
    EXPECT_FALSE(h.ads()->IsFullScreenShowing()) << "the next advertisement waits for a return to the app";
}

// Static state outlives a run, and the next run in the same process would inherit it. The runs are
// ended at two different moments, once with the gate still subscribed and once with every listed
// flag set, and both must leave flags, listener counts and singletons clear.
TEST(AppOpenAdTest, ARunThatEndsLeavesNoKitStateToTheNextRun) {
    using TallowindSDK::FirebaseManager;
    // Compared with the count on entry rather than with zero, so the check holds whatever else in
    // the process listens.
    const std::size_t initListeners = FirebaseManager::onFirebaseInitSuccess.listenerCount();
    const std::size_t fetchListeners = FirebaseManager::OnRemoteConfigFetched.listenerCount();
    struct Flag {
        const char* name;
        std::function<bool()> read;
    };
    const Flag flags[] = {
        {"FirebaseManager::IsReady", [] { return FirebaseManager::IsReady(); }},
        {"MediationManager::IsShowingAds", [] { return MediationManager::IsShowingAds(); }},
        {"MediationManager::IsInitialize", [] { return MediationManager::IsInitialize(); }},
        {"MediationManager::IsSkipResumeAds", [] { return MediationManager::IsSkipResumeAds; }},
        {"AppOpenAdManager::IsValid", [] { return AppOpenAdManager::IsValid; }},
        {"CheckQC::IsValid", [] { return CheckQC::IsValid; }},
    };
    struct Case {
        const char* name;
        bool gateRan;  // else the run ends before the remote values arrive, the gate still listening
    };
    for (const Case c : {Case{"before the remote values", false}, Case{"with the launch advertisement up", true}}) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_unique<AppOpenStage>(AppOpenStage::Setup{kReturning, {}, ""});
        if (c.gateRan) {
            stage->RunUntilGateDecided();
            ASSERT_TRUE(stage->WaitForAppOpen());
            // The flags must be up during the run, otherwise finding them down afterwards would
            // prove nothing.
            for (const Flag& f : flags) EXPECT_TRUE(f.read()) << f.name << " during the run";
            EXPECT_EQ(FirebaseManager::onFirebaseInitSuccess.listenerCount(), initListeners + 1)
                << "the mediation front's";
        } else {
            ASSERT_FALSE(stage->gate()->HasRun());
            EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.listenerCount(), fetchListeners + 1) << "the gate's";
        }
        stage.reset();

        // The engine dropped its objects without OnDestroy; the next run in this process starts clean.
        for (const Flag& f : flags) EXPECT_FALSE(f.read()) << f.name << " after the run";
        EXPECT_EQ(FirebaseManager::onFirebaseInitSuccess.listenerCount(), initListeners);
        EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.listenerCount(), fetchListeners);
        EXPECT_FALSE(MediationManager::Exists());
        EXPECT_FALSE(TallowindSDK::UMPManager::Exists());
    }
}

}  // namespace
