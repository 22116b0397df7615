/*
 * Checks the mediation front against a fake advertisement kit and a fake game, both held by the
 * shared fixture as `kit_` and `game_`. A test brings the front up, makes units ready or raises
 * kit events by hand, then compares the calls the kit recorded, the answers given to callbacks and
 * the stored analytics events. Time moves only in steps through `Frames` and `Seconds`, so waits
 * can be compared exactly. Switches that matter during creation have to be set between `Restart`
 * and start-up. The last test stands apart from the fixture and exercises the static game hooks
 * alone.
 */
#include "engine/core/Log.h"
#include "sdk/Mediation/Banner.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/Mrec.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/TW_Utils.h"
#include "tests/sdk/Mediation/MediationFixture.h"

#include <gtest/gtest.h>

namespace mediation_test {
namespace {

using TallowindSDK::MediationManager;
using TallowindSDK::TW_Data;

class MediationFrontTest : public MediationFixture {};

// Walks start-up in two halves, before and after `FinishInitialize`, once with the advertisement
// switch on and once with it off. The switch changes only what `IsInitialize` answers; the
// expected loads are the same in both cases.
TEST_F(MediationFrontTest, StartUpGivesTheKitTheUnitsAndStartsRewardedOnceTheKitIsUp) {
    struct Case {
        int mediationEnableAd;
        bool initialize;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.mediationEnableAd);
        // The exact call counts below hold for the second case only because the restart drops what
        // the first one recorded. The switch is written before `Instance()` is asked for.
        Restart();
        TW_Data::MediationEnableAd(c.mediationEnableAd == 1);
        MediationManager* front = MediationManager::Instance();
        ASSERT_NE(front, nullptr);
        // One parameter value with the units joined by commas, not three separate values.
        EXPECT_EQ(kit_.extraParameters["disable_b2b_ad_unit_ids"],
                  std::vector<std::string>{"inter-a,inter-b,reward-a"});
        // The comparison is ordered: interstitial tiers first, from the first tier down, then
        // rewarded, banner and MREC.
        EXPECT_EQ(kit_.initializedWith, (std::vector<std::string>{kInterA, kInterB, kReward, kBanner, kMrec}));
        EXPECT_TRUE(kit_.consent);
        EXPECT_FALSE(kit_.doNotSell);
        EXPECT_EQ(kit_.userId, "USER_ID");

        // The gate may answer before the kit is up; nothing loads until it is.
        front->InitOtherAds();
        Frames(1);
        EXPECT_TRUE(MediationManager::IsSkipResumeAds) << "no resume advertisement right after launch";
        EXPECT_TRUE(kit_.Calls("LoadRewardedAd").empty());
        EXPECT_TRUE(kit_.Calls("LoadInterstitial").empty());
        EXPECT_FALSE(MediationManager::IsInitialize());

        // `InitOtherAds` is not called again after this, so the interstitial load seen below shows
        // that the early request was remembered and carried out once the kit was up.
        kit_.FinishInitialize();
        ASSERT_EQ(kit_.Calls("LoadRewardedAd").size(), 1u);
        EXPECT_EQ(kit_.Calls("LoadRewardedAd")[0].unit, kReward);
        EXPECT_EQ(MediationManager::IsInitialize(), c.initialize);
        ASSERT_EQ(kit_.Calls("LoadInterstitial").size(), 1u);
        EXPECT_EQ(kit_.Calls("LoadInterstitial")[0].unit, kInterA);
        EXPECT_EQ(kit_.positions[kBanner], TallowindSDK::services::BannerPosition::TopCenter);
        EXPECT_EQ(kit_.extraParameters["banner-a/adaptive_banner"], std::vector<std::string>{"true"});
        EXPECT_EQ(kit_.backgrounds[kBanner], 0xFFFFFFFFu);
        EXPECT_EQ(kit_.positions[kMrec], TallowindSDK::services::BannerPosition::Centered);
        EXPECT_EQ(kit_.mrecPlaces[kMrec], (std::pair<float, float>{100, 55}));
        ASSERT_EQ(kit_.Calls("HideMRec").size(), 1u) << "the rectangle is made hidden";
        EXPECT_FALSE(front->IsShowingMrec);
    }
}

// With `isCheck` false a request changes both the view and the recorded wish. With `isCheck` true
// it changes only the view, so a temporary hide does not lose what was last wished for.
TEST_F(MediationFrontTest, ShowMrecAndShowBannerRecordTheWishOnlyWithoutCheck) {
    MediationManager& front = StartAll();

    // The remote switch off: the MREC request is ignored entirely.
    TW_Data::StoreBoolData("show_mrec_MAX", false);
    // `isCheck` is false here, which would normally record the wish; the flag staying false shows
    // that the remote switch is tested before anything is recorded.
    front.ShowMrec(true, false);
    EXPECT_FALSE(front.IsShowingMrec);
    EXPECT_TRUE(kit_.Calls("ShowMRec").empty());
    EXPECT_EQ(game_.adsBreakPlaced, 0);
    TW_Data::StoreBoolData("show_mrec_MAX", true);

    // `wanted` is the recorded wish after the step, and `kitCall` the single call the kit must
    // receive.
    struct Step {
        bool mrec;  // else the banner
        bool isEnable, isCheck;
        bool wanted;
        const char* kitCall;
    };
    // The rows share one front, so their order matters. The second hides the banner with `isCheck`
    // true and still expects true, because the first row recorded that wish; the fourth hides it
    // without the check and clears it. The MREC rows repeat the pattern.
    const Step steps[] = {
        {false, true, false, true, "ShowBanner"}, {false, false, true, true, "HideBanner"},
        {false, true, true, true, "ShowBanner"},  {false, false, false, false, "HideBanner"},
        {true, true, false, true, "ShowMRec"},    {true, false, true, true, "HideMRec"},
        {true, false, false, false, "HideMRec"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << (s.mrec ? "mrec " : "banner ") << s.isEnable << s.isCheck);
        // Cleared for each step so that the size check counts this step's calls alone.
        kit_.calls.clear();
        if (s.mrec)
            front.ShowMrec(s.isEnable, s.isCheck);
        else
            front.ShowBanner(s.isEnable, s.isCheck);
        EXPECT_EQ(s.mrec ? front.IsShowingMrec : front.IsShowingBanner, s.wanted);
        ASSERT_EQ(kit_.calls.size(), 1u);
        EXPECT_EQ(kit_.calls[0].what, s.kitCall);
    }
    // Only one row shows the MREC, and the request refused at the top placed no frame, hence
    // exactly one.
    EXPECT_EQ(game_.adsBreakPlaced, 1) << "the ad-break frame is placed again whenever the MREC shows";
}

// Compares the same start-up with the game loading and not loading; only the first may hide the
// banner after creating it, and neither may show it.
TEST_F(MediationFrontTest, ABannerCreatedWhileLoadingStaysHidden) {
    for (const bool loading : {true, false}) {
        SCOPED_TRACE(loading);
        Restart();
        // Has to be set before `StartAll`, since the banner is created in there and the loading
        // state is consulted around that moment.
        game_.loading = loading;
        StartAll();
        const auto names = kit_.Names();
        const auto created = std::find(names.begin(), names.end(), "CreateBanner");
        ASSERT_NE(created, names.end());
        // The search starts at the creation, so a hide recorded earlier would not count.
        EXPECT_EQ(std::find(created, names.end(), "HideBanner") != names.end(), loading);
        EXPECT_TRUE(kit_.Calls("ShowBanner").empty());
    }
}

// Banner and MREC share the same rule: the wait doubles with each failure in a row, stops growing
// at 64 seconds, and goes back to 2 after a load succeeds.
TEST_F(MediationFrontTest, ViewLoadFailuresBackOffUpToSixtyFourSecondsAndResetOnSuccess) {
    StartAll();
    // `events` is a reference, so invoking through a `View` reaches the listeners registered on
    // the kit itself. The two names pick out the matching calls in the kit's record.
    struct View {
        const char* unit;
        TallowindSDK::services::MediationKit::Events& events;
        const char* load;
        const char* stopRefresh;
    };
    for (const View& v : {View{kBanner, kit_.Banner, "LoadBanner", "StopBannerAutoRefresh"},
                          View{kMrec, kit_.MRec, "LoadMRec", "StopMRecAutoRefresh"}}) {
        SCOPED_TRACE(v.unit);
        // Fails the view once and returns the seconds until the next load is asked for. It gives
        // -1 when no load comes in time or when more than one does, which no expected wait can
        // equal.
        auto failAndTime = [&] {
            const std::size_t before = kit_.Calls(v.load).size();
            const double failedAt = Now();
            v.events.OnAdLoadFailed.Invoke(v.unit, {204, "no fill"});
            // The limit has to outlast the longest wait: 64 seconds in 400 frames needs frames of
            // at least 0.16 seconds. With shorter frames in the fixture the long waits would come
            // back as -1.
            for (int i = 0; i < 400 && kit_.Calls(v.load).size() == before; ++i) Frames(1);
            const auto loads = kit_.Calls(v.load);
            if (loads.size() != before + 1) return -1.0;
            EXPECT_EQ(kit_.Calls(v.stopRefresh).back().time, loads.back().time) << "auto refresh stops first";
            return loads.back().time - failedAt;
        };
        std::vector<double> waits;
        // Eight failures take the wait past its limit: the sixth reaches 64, and the seventh and
        // eighth show that it stays there.
        for (int i = 0; i < 8; ++i) waits.push_back(failAndTime());
        EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
        v.events.OnAdLoaded.Invoke(v.unit, kit_.Info(v.unit, "BANNER"));
        EXPECT_EQ(failAndTime(), 2) << "a loaded view starts the sequence again";
    }
}

// The five calls hold three changes. The first true is heard, so the state starts as false; the
// repeated true and the repeated false are swallowed.
TEST_F(MediationFrontTest, ToggleIsShowingAdsNotifiesOnlyChanges) {
    std::vector<bool> heard;
    MediationManager::onAdsStateChange.AddListener([&](bool v) { heard.push_back(v); });
    for (const bool v : {true, true, false, false, true}) MediationManager::ToggleIsShowingAds(v);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

// Follows one front through a refusal, a pause, an accepted request, the close and a resume
// request. Later steps rely on the time and the load counts left by earlier ones.
TEST_F(MediationFrontTest, TheIntervalCountsGameTimeSinceTheLastInterstitialClosed) {
    MediationManager& front = StartAll();
    kit_.ready.insert(kInterA);
    std::vector<bool> answers;
    auto request = [&] {
        front.ShowInterstitials(
            false, [&](bool ok) { answers.push_back(ok); }, false);
    };

    eng::Log::Capture log;
    // One second short of the 60 second interval, although the unit itself is ready, so the
    // interval is the only reason to refuse.
    Seconds(59);
    request();
    EXPECT_TRUE(log.Contains("====> Tallowind SDK: Interstitial threshold not reacherd 1 sec left"));
    EXPECT_TRUE(answers.empty()) << "a refused request gets no answer";
    EXPECT_TRUE(game_.splash.empty());
    EXPECT_TRUE(Stored("attribution", "af_inters_ad_eligible").empty());

    // Paused time does not count.
    eng::Time::SetTimeScale(0);
    // Five seconds pass with the time scale at zero, and the count must still read 59 afterwards.
    Seconds(5);
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(front.InterAd()->TimeInter(), 59);

    // Brings the count to exactly 60, which is already enough: the limit itself is accepted.
    Seconds(1);
    request();
    EXPECT_EQ(game_.splash, std::vector<bool>{true});
    EXPECT_TRUE(MediationManager::IsShowingAds());
    ASSERT_EQ(kit_.Calls("ShowInterstitial").size(), 1u);
    // The refused request wrote no eligibility event, so this one comes from the accepted request.
    EXPECT_EQ(Stored("attribution", "af_inters_ad_eligible").size(), 1u);

    // The advertisement on screen is used up, so the unit is taken out of the ready set before the
    // close is raised; the close then has to ask for a new load.
    kit_.ready.erase(kInterA);
    kit_.Interstitial.OnAdHidden.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(MediationManager::IsShowingAds());
    EXPECT_EQ(game_.splash, (std::vector<bool>{true, false}));
    // The count restarts at the close, not at the show.
    EXPECT_EQ(front.InterAd()->TimeInter(), 0);
    EXPECT_EQ(kit_.Calls("LoadInterstitial").back().unit, kInterA);

    // A resume request skips the interval; the reset timer still refuses the others.
    kit_.ready.insert(kInterA);
    Seconds(10);
    // Ten seconds is far below the interval, so the number of shows stays at one until the resume
    // request raises it to two.
    request();
    EXPECT_EQ(kit_.Calls("ShowInterstitial").size(), 1u);
    front.ShowInterstitials(
        true, [&](bool ok) { answers.push_back(ok); }, false);
    EXPECT_EQ(kit_.Calls("ShowInterstitial").size(), 2u);

    front.ResetTimeInter();
    EXPECT_EQ(front.InterAd()->TimeInter(), 0);
    EXPECT_TRUE(log.Contains("====> Tallowind SDK: Reset Time"));
}

// Sets the count directly and reads the remaining time from the log: 60 - 47.5 gives "12.5", and
// 60 - 13.333 gives "46.67". Trailing zeros are dropped, so a whole second reads "1".
TEST_F(MediationFrontTest, TheThresholdLineGivesTheSecondsLeftToTheHundredth) {
    MediationManager& front = StartAll();
    kit_.ready.insert(kInterA);
    struct Case {
        double timeInter;
        const char* left;
    };
    // 3540 frames of 1/60 s as the engine's float frame time add up to a little over 59.
    const double minuteOfFrames = 3540 * static_cast<double>(1.0f / 60.0f);
    // The float frame time is slightly more than 1/60, so the second case leaves about 0.999997
    // seconds. It must be rounded to "1"; cutting off the digits would give "0.99".
    for (const Case c : {Case{59, "1"}, Case{minuteOfFrames, "1"}, Case{47.5, "12.5"}, Case{40.0 / 3, "46.67"}}) {
        SCOPED_TRACE(c.timeInter);
        front.InterAd()->TimeInter(c.timeInter);
        // A new capture for each case, because the first two expect the same text and an older
        // line would otherwise satisfy the second.
        eng::Log::Capture log;
        front.ShowInterstitials(false, nullptr, false);
        EXPECT_TRUE(log.Contains(std::string("====> Tallowind SDK: Interstitial threshold not reacherd ") + c.left +
                                 " sec left"));
    }
    EXPECT_TRUE(kit_.Calls("ShowInterstitial").empty());
}

// The check opens at 57, which is 60 less the 3 second countdown. The limit is inclusive: 56.75 is
// still refused, 57 is not.
TEST_F(MediationFrontTest, TheAdBreakCheckTurnsTrueThreeSecondsBeforeTheInterval) {
    MediationManager& front = StartAll();
    struct Case {
        double timeInter;
        bool enough;
    };
    for (const Case c : {Case{0, false}, Case{56.75, false}, Case{57, true}, Case{60, true}}) {
        front.InterAd()->TimeInter(c.timeInter);
        EXPECT_EQ(front.CanShowAdsInter(), c.enough) << c.timeInter;
    }
}

// The last argument marks a page flip. With the switch off such a request is refused, unless the
// splash is already up or it is also a resume request.
TEST_F(MediationFrontTest, PageFlipInterstitialsFollowTheirSwitchUnlessTheSplashIsUp) {
    struct Case {
        const char* name;
        bool flipAllowed, splashUp, isResume;
        bool shown;
    };
    const Case cases[] = {
        {"page flip, switch off", false, false, false, false},
        {"page flip while the splash is up", false, true, false, true},
        {"page flip, switch on", true, false, false, true},
        {"resume request", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MediationManager& front = StartAll();
        TW_Data::StoreBoolData("enable_flip_ad", c.flipAllowed);
        kit_.ready.insert(kInterA);
        game_.splashUp = c.splashUp;
        // The interval is already satisfied, which leaves the flip switch as the only possible
        // reason for a refusal.
        front.InterAd()->TimeInter(60);
        std::vector<bool> answers;
        front.ShowInterstitials(
            c.isResume, [&](bool ok) { answers.push_back(ok); }, true);
        EXPECT_EQ(kit_.Calls("ShowInterstitial").size(), c.shown ? 1u : 0u);
        EXPECT_EQ(MediationManager::IsShowingAds(), c.shown);
        EXPECT_EQ(game_.splash.size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            // The refused request is gone: the next result does not answer it.
            kit_.Interstitial.OnAdHidden.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
        }
        // For a shown advertisement this is its one close and gives one answer. For a refused
        // request it is the second close in a row, and still nothing may be answered.
        kit_.Interstitial.OnAdHidden.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
        EXPECT_EQ(answers, c.shown ? std::vector<bool>{true} : std::vector<bool>());
    }
}

// Unlike a request refused by the interval, one that gets past it and cannot be shown is answered
// with false. The order of the answers is part of the check.
TEST_F(MediationFrontTest, AnInterstitialThatIsNotReadyOrUnderWayAnswersFalse) {
    MediationManager& front = StartAll();
    front.InterAd()->TimeInter(60);
    std::vector<std::string> answers;
    auto request = [&](const std::string& who) {
        // `who` is captured by value because the callback may run long after `request` has
        // returned, as the second one does when its advertisement closes.
        front.ShowInterstitialsNoSplash([&answers, who](bool ok) { answers.push_back(who + (ok ? " yes" : " no")); });
    };
    request("first");
    EXPECT_EQ(answers, std::vector<std::string>{"first no"});
    EXPECT_TRUE(game_.toasts.empty()) << "no toast for interstitials";

    kit_.ready.insert(kInterA);
    request("second");
    EXPECT_TRUE(MediationManager::IsShowingAds());
    EXPECT_TRUE(game_.splash.empty()) << "no cover without the splash";
    // Refused at once, while the second is still waiting for its close, so "third no" is recorded
    // before "second yes". It must not replace the second request's callback.
    request("third");  // while the second is on screen
    kit_.Interstitial.OnAdHidden.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
    EXPECT_EQ(answers, (std::vector<std::string>{"first no", "third no", "second yes"}));
    EXPECT_EQ(kit_.Calls("ShowInterstitial").size(), 1u);

    // A cover that never comes up (another fade stopped it) fails the request instead of
    // blocking every later one.
    game_.coverCompletes = false;
    front.ShowInterstitials(
        true, [&](bool ok) { answers.push_back(ok ? "fourth yes" : "fourth no"); }, false);
    // Nothing is answered after 1.75 seconds, and the next quarter second brings the failure, so
    // the request gives up 2 seconds after asking for the cover.
    Seconds(1.75);
    EXPECT_EQ(answers.size(), 3u);
    Seconds(0.25);
    EXPECT_EQ(answers.back(), "fourth no");
    EXPECT_FALSE(MediationManager::IsShowingAds());
    game_.coverCompletes = true;
    // A resume request, since the close above restarted the interval. The show count going from
    // one to two proves that the fourth never reached the kit and that its failure left nothing
    // blocked.
    front.ShowInterstitials(
        true, [&](bool ok) { answers.push_back(ok ? "fifth yes" : "fifth no"); }, false);
    EXPECT_EQ(kit_.Calls("ShowInterstitial").size(), 2u);
}

// Fails every load as it is asked for; per load: its unit and the seconds since the failure
// before it.
std::vector<std::pair<std::string, double>> FailLoads(
    FakeMediationKit& kit, const std::string& load, eng::UiEvent<std::string, TallowindSDK::services::AdError>& failed,
    int count, const std::function<void(int)>& frames) {
    std::vector<std::pair<std::string, double>> out;
    // The first load has usually been asked for before this helper runs. Counting from that load's
    // own time makes the first entry 0.
    double failedAt = kit.Calls(load).empty() ? eng::Time::timeAsDouble() : kit.Calls(load)[0].time;
    for (int i = 0; i < count; ++i) {
        // `out.size()` is the index of the next load to handle. A load asked for inside the
        // failure event is already recorded, so no frame runs and its wait is 0.
        for (int guard = 0; guard < 400 && kit.Calls(load).size() <= out.size(); ++guard) frames(1);
        const auto loads = kit.Calls(load);
        // When no further load comes, the short list fails the caller's comparison instead of
        // leaving the test waiting.
        if (loads.size() <= out.size()) break;
        // Refers into the local copy `loads`, so it stays valid while the failure event below
        // makes the kit record more calls.
        const auto& next = loads[out.size()];
        out.push_back({next.unit, next.time - failedAt});
        // Taken from the clock rather than from `next.time`: the first rewarded load is asked for
        // at start-up but fails only after the long interstitial run, and the next wait counts
        // from that failure.
        failedAt = eng::Time::timeAsDouble();
        failed.Invoke(next.unit, {204, "no fill"});
    }
    return out;
}

// Interstitials alternate between two tiers while rewarded has a single unit, so the same idea
// gives two different sequences.
TEST_F(MediationFrontTest, FailingTiersAreWalkedAtOnceThreeTimesThenBackedOff) {
    StartAll();
    auto frames = [this](int n) { Frames(n); };
    using Loads = std::vector<std::pair<std::string, double>>;

    // Three rounds over both tiers run without a wait. From the fourth round each load waits, and
    // both tiers of a round wait equally long: 8, 16, 32, then 64, where it stays.
    const Loads inter = FailLoads(kit_, "LoadInterstitial", kit_.Interstitial.OnAdLoadFailed, 15, frames);
    EXPECT_EQ(inter, (Loads{{kInterA, 0},
                            {kInterB, 0},
                            {kInterA, 0},
                            {kInterB, 0},
                            {kInterA, 0},
                            {kInterB, 0},
                            {kInterA, 8},
                            {kInterB, 8},
                            {kInterA, 16},
                            {kInterB, 16},
                            {kInterA, 32},
                            {kInterB, 32},
                            {kInterA, 64},
                            {kInterB, 64},
                            {kInterA, 64}}));

    // Three loads come at once, then the wait doubles from 1 second up to 32, a lower limit than
    // the interstitials have.
    const Loads reward = FailLoads(kit_, "LoadRewardedAd", kit_.Rewarded.OnAdLoadFailed, 10, frames);
    EXPECT_EQ(reward, (Loads{{kReward, 0},
                             {kReward, 0},
                             {kReward, 0},
                             {kReward, 1},
                             {kReward, 2},
                             {kReward, 4},
                             {kReward, 8},
                             {kReward, 16},
                             {kReward, 32},
                             {kReward, 32}}));

    // A success resets the count: the next failures walk the tiers at once again.
    MediationManager* front = MediationManager::Instance();
    kit_.Interstitial.OnAdLoaded.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
    EXPECT_EQ(front->InterAd()->RetryAttempt(), 0);
    const std::size_t before = kit_.Calls("LoadInterstitial").size();
    // No frame runs between this failure and the count below, so the new load must be asked for
    // within the event itself. A wait left over from the long run above would leave the count
    // unchanged.
    kit_.Interstitial.OnAdLoadFailed.Invoke(kit_.Calls("LoadInterstitial").back().unit, {204, "no fill"});
    EXPECT_EQ(kit_.Calls("LoadInterstitial").size(), before + 1);
}

// The callback hears true for an earned reward and false when nothing could be shown. Closing
// early gives no answer at all, so callers cannot count on being called back.
TEST_F(MediationFrontTest, RewardedAnswersOnlyWhatThePlayerDid) {
    struct Case {
        const char* name;
        bool start, ready;
        std::vector<const char*> events;  // raised after the show: "reward", "hidden", "failed"
        std::vector<bool> answers;
        int toasts;
    };
    const Case cases[] = {
        {"format not started", false, false, {}, {false}, 1},
        {"nothing loaded", true, false, {}, {false}, 1},
        {"watched to the end", true, true, {"reward", "hidden"}, {true}, 0},
        {"closed before the reward", true, true, {"hidden"}, {}, 0},
        {"failed to show", true, true, {"failed"}, {false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MediationManager* front = MediationManager::Instance();
        // Without this the kit stays down and the rewarded format does not start, which is the
        // first case.
        if (c.start) kit_.FinishInitialize();
        Frames(1);
        if (c.ready) kit_.ready.insert(kReward);
        std::vector<bool> answers;
        front->ShowRewarded([&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(MediationManager::IsShowingAds(), c.ready);
        EXPECT_EQ(kit_.Calls("ShowRewardedAd").size(), c.ready ? 1u : 0u);
        const std::size_t loadsBefore = kit_.Calls("LoadRewardedAd").size();
        // The copy into a `std::string` makes the comparisons below work on the text and not on
        // pointers.
        for (const std::string e : c.events) {
            const auto info = kit_.Info(kReward, "REWARDED");
            if (e == "reward") kit_.Rewarded.OnAdReceivedReward.Invoke(kReward, {}, info);
            if (e == "hidden") kit_.Rewarded.OnAdHidden.Invoke(kReward, info);
            if (e == "failed") kit_.Rewarded.OnAdDisplayFailed.Invoke(kReward, {-1, "broken"}, info);
        }
        EXPECT_EQ(answers, c.answers);
        // Builds as many copies of the message as the case expects toasts; zero gives an empty
        // list. Only requests that cannot be shown produce one.
        EXPECT_EQ(game_.toasts, std::vector<std::string>(c.toasts, "No Ads Available!"));
        EXPECT_FALSE(MediationManager::IsShowingAds());
        // "reward" followed by "hidden" must still add just one load, not one for each event.
        if (!c.events.empty()) {
            EXPECT_EQ(kit_.Calls("LoadRewardedAd").size(), loadsBefore + 1) << "the next one loads";
        }
        // Eligibility depends on the format having started, not on an advertisement being ready,
        // so the "nothing loaded" case records it too.
        EXPECT_EQ(Stored("attribution", "af_rewarded_ad_eligible").size(), c.start ? 1u : 0u);
    }
}

// A display failure normally lowers the cover that the request raised. While the game is loading
// the cover must stay, so the splash record ends after its first entry.
TEST_F(MediationFrontTest, ADisplayFailureWhileLoadingLeavesTheSplashAlone) {
    for (const bool loading : {true, false}) {
        SCOPED_TRACE(loading);
        Restart();
        MediationManager& front = StartAll();
        kit_.ready.insert(kInterA);
        game_.loading = loading;
        std::vector<bool> answers;
        front.ShowInterstitials(
            true, [&](bool ok) { answers.push_back(ok); }, false);
        ASSERT_EQ(game_.splash, std::vector<bool>{true});
        const std::size_t loads = kit_.Calls("LoadInterstitial").size();
        kit_.Interstitial.OnAdDisplayFailed.Invoke(kInterA, {-1, "broken"}, kit_.Info(kInterA, "INTER"));
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(MediationManager::IsShowingAds());
        const std::vector<bool> splash = loading ? std::vector<bool>{true} : std::vector<bool>{true, false};
        EXPECT_EQ(game_.splash, splash);
        ASSERT_EQ(kit_.Calls("LoadInterstitial").size(), loads + 1);
        EXPECT_EQ(kit_.Calls("LoadInterstitial").back().unit, kInterA) << "the same tier loads again";
    }
}

// Starting from 18, the three displays are numbers 19, 20 and 21. The first two add a numbered
// event beside the plain one; the last adds only the plain one, though the stored count goes on to
// 21.
TEST_F(MediationFrontTest, NumberedDisplayEventsStopAfterTheTwentiethInterstitial) {
    StartAll();
    TW_Data::AFInterDisplayedTime(18);
    for (int i = 0; i < 3; ++i) kit_.Interstitial.OnAdDisplayed.Invoke(kInterA, kit_.Info(kInterA, "INTER"));
    EXPECT_EQ(TW_Data::AFInterDisplayedTime(), 21);
    EXPECT_EQ(Stored("attribution", "af_inters_displayed"),
              (std::vector<std::string>{"af_inters_displayed", "af_inters_displayed_19_times", "af_inters_displayed",
                                        "af_inters_displayed_20_times", "af_inters_displayed"}));
}

// Two impressions are paid before the analytics service exists and one after it is ready. The
// first two are held in the front's list and sent later, while attribution revenue does not wait.
TEST_F(MediationFrontTest, PaidImpressionsWaitForTheAnalyticsServiceAndAreSentOnce) {
    MediationManager& front = StartAll();
    kit_.Interstitial.OnAdRevenuePaid.Invoke(kInterA, kit_.Info(kInterA, "INTER", 0.02));
    kit_.Banner.OnAdRevenuePaid.Invoke(kBanner, kit_.Info(kBanner, "BANNER", 0.001));
    EXPECT_EQ(front.ListTempImpressionData().size(), 2u);
    EXPECT_TRUE(Stored("analytics", "ad_impression").empty());
    EXPECT_EQ(Stored("ad_revenue").size(), 2u) << "revenue goes to the attribution module at once";

    TallowindSDK::FirebaseManager::Instance();
    // Gives the service time to become ready and the front time to empty its list.
    Frames(2);
    ASSERT_TRUE(TallowindSDK::FirebaseManager::IsReady());
    EXPECT_TRUE(front.ListTempImpressionData().empty());
    kit_.Rewarded.OnAdRevenuePaid.Invoke(kReward, kit_.Info(kReward, "REWARDED", 0.05));
    Frames(1);

    std::vector<std::pair<std::string, double>> sent;
    for (const auto& e : TallowindSDK::KitStartup::Services()->analytics().store().All()) {
        if (e.kind != "analytics" || e.name != "ad_impression") continue;
        EXPECT_EQ(e.params.at("currency"), "USD");
        EXPECT_EQ(e.params.at("ad_platform"), "Tallowind Mediation");
        sent.push_back({e.params.at("ad_unit_name").get<std::string>(), e.params.at("value").get<double>()});
    }
    // An exact, ordered comparison: the held impressions come first, in the order they were paid,
    // and a second sending of either would make the list too long.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, double>>{{kInterA, 0.02}, {kBanner, 0.001}, {kReward, 0.05}}));
}

// The hooks are static and shared by the whole process, so the test unbinds them at both ends:
// first to drop an earlier binding, last so that the throwing hook does not reach another test.
TEST(GameHooksTest, UnboundHooksAnswerSafelyAndSaySoOnce) {
    TallowindSDK::GameHooks::Unbind();
    eng::Log::Capture log;
    int covered = 0;
    for (int i = 0; i < 2; ++i)
        TallowindSDK::GameHooks::ShowSplash(
            true, [&] { ++covered; }, 0.5f);
    EXPECT_EQ(covered, 2) << "with no cover the next step runs at once";
    // Two calls, one line in the log: the notice is given once for the hook, not on each call.
    EXPECT_EQ(log.Count("has not bound ShowSplash"), 1u);
    EXPECT_FALSE(TallowindSDK::GameHooks::IsLoading());
    EXPECT_FALSE(TallowindSDK::GameHooks::IsShowSplash());
    EXPECT_EQ(TallowindSDK::GameHooks::TimeCountDownBreak(), 3.0f);
    TallowindSDK::GameHooks::ShowToast("No Ads Available!");
    EXPECT_TRUE(log.ContainsPart("No Ads Available!"));

    // Only `isLoading` is filled in. Its exception must be caught inside `GameHooks`, logged with
    // its text, and replaced by the default answer false.
    TallowindSDK::GameHooks hooks;
    hooks.isLoading = []() -> bool { throw std::runtime_error("boom"); };
    TallowindSDK::GameHooks::Bind(std::move(hooks));
    EXPECT_FALSE(TallowindSDK::GameHooks::IsLoading()) << "a failing hook answers the default";
    EXPECT_TRUE(log.ContainsPart("IsLoading failed: boom"));
    TallowindSDK::GameHooks::Unbind();
}

}  // namespace
}  // namespace mediation_test
