/*
 * Drives AdNetwork from load through show, click, payment and close, with the outcomes scripted by
 * JSON settings. Kit calls return before their notifications, which arrive as the engine steps, so
 * a test acts, steps some frames and then reads what its listeners collected. Full-screen ads and
 * views are drawn as game objects, and taps find them by object path. The network draws into the
 * engine's world and has to be destroyed before it. The last tests cover how settings are parsed
 * and which file the services take them from.
 */
#include "sdk/services/AdNetwork.h"

#include "app/ScreenPoint.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "sdk/services/KitServices.h"
#include "tests/sdk/services/BareEngine.h"
#include "tests/sdk/services/ServiceTestSupport.h"
#include "tests/support/TextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TallowindSDK::services {
namespace {

// One frame of the fixed clock in seconds. Waits are written as multiples of it wherever a test
// has to stop just short of a deadline.
constexpr double kDt = 1.0 / 60.0;

// The network on a bare engine with a fixed clock; taps go through the input system.
class AdNetworkTest : public ::testing::Test {
protected:
    // The returned root is the one TearDown() puts back.
    void SetUp() override { savedContent_ = services_test::UseGameContent(); }
    // The network goes before the engine whose world it draws in. Loaded resources are dropped
    // before the content root changes back.
    void TearDown() override {
        network_.reset();
        engine_.reset();
        eng::Resources::Clear();
        eng::Resources::SetContentRoot(savedContent_);
    }

    // A fresh engine each time, so nothing drawn by an earlier network is left in its world.
    AdNetwork& Start(const std::string& json = "{}") {
        network_.reset();
        engine_.reset();  // first: engines end in the reverse order they began
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(kDt));
        network_ = std::make_unique<AdNetwork>(AdSettings::FromJson(nlohmann::json::parse(json)));
        return *network_;
    }
    void Step(double seconds) { services_test::StepFor(*engine_, seconds, kDt); }
    // A tap takes two frames of game time, which tests near a deadline have to subtract from their
    // waits.
    bool Tap(const std::string& path) { return services_test::TapObject(*engine_, path); }

    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<AdNetwork> network_;
    std::filesystem::path savedContent_;
};

// Every notification of one format, as "kind unit" lines in arrival order.
struct Recorder {
    std::vector<std::string> lines;
    AdInfo lastPaid;
    AdError lastError;
    // The listeners capture this, so a recorder must stay alive and at the same address while its
    // events can still be raised. The lines carry no format, so a test that watches two formats
    // uses one recorder for each.
    void Listen(MediationKit::Events& ev) {
        ev.OnAdLoaded.AddListener([this](std::string u, AdInfo) { lines.push_back("loaded " + u); });
        ev.OnAdLoadFailed.AddListener([this](std::string u, AdError e) {
            lastError = e;
            lines.push_back("failed " + u);
        });
        ev.OnAdDisplayed.AddListener([this](std::string u, AdInfo) { lines.push_back("displayed " + u); });
        ev.OnAdDisplayFailed.AddListener([this](std::string u, AdError e, AdInfo) {
            lastError = e;
            lines.push_back("display-failed " + u);
        });
        ev.OnAdClicked.AddListener([this](std::string u, AdInfo) { lines.push_back("clicked " + u); });
        ev.OnAdHidden.AddListener([this](std::string u, AdInfo) { lines.push_back("hidden " + u); });
        ev.OnAdRevenuePaid.AddListener([this](std::string u, AdInfo i) {
            lastPaid = i;
            lines.push_back("paid " + u);
        });
        ev.OnAdReceivedReward.AddListener([this](std::string u, AdReward, AdInfo) { lines.push_back("reward " + u); });
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(AdNetworkTest, LoadsFollowTheUnitPatternAfterTheirLatency) {
    struct Case {
        const char* settings;
        const char* unit;
        double latency;
        std::string outcomes;  // S loaded, F failed, one per load in turn
    };
    // A pattern is read letter by letter and starts over at its end: "FFS" over six loads gives F
    // F S F F S. Lower case is accepted, a unit without a pattern loads each time, and "*" stands
    // for units not listed, so "other" waits 200 ms and not the general 50.
    const Case cases[] = {
        {R"({"latencyMs": 300, "units": {"inter": {"pattern": "FFS"}}})", "inter", 0.3, "FFSFFS"},
        {R"({"latencyMs": 50})", "inter", 0.05, "SSS"},
        {R"({"latencyMs": 50, "units": {"*": {"pattern": "sf", "latencyMs": 200}}})", "other", 0.2, "SFSF"},
        {R"({"latencyMs": 0, "units": {"inter": {"pattern": "F"}}})", "inter", 0, "FFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        AdNetwork& net = Start(c.settings);
        Recorder rec;
        rec.Listen(net.mediation().Interstitial);
        std::string seen;
        for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
            rec.lines.clear();
            net.mediation().LoadInterstitial(c.unit);
            // Even with a latency of 0 the answer comes in a later frame, so a caller is never
            // re-entered from its own load call.
            EXPECT_TRUE(rec.lines.empty()) << "raised inside the call";
            // Nothing before the latency has passed, the answer in the frame it has.
            if (c.latency > 0) {
                // For 0.3 s this waits 0.3 - 2/60, about 0.267 s, with no answer allowed yet. The
                // two frames after it reach the 0.3 s.
                Step(c.latency - 2 * kDt);
                EXPECT_TRUE(rec.lines.empty());
            }
            Step(c.latency > 0 ? 2 * kDt : kDt);
            ASSERT_EQ(rec.lines.size(), 1u);
            seen += rec.lines[0] == std::string("loaded ") + c.unit ? 'S' : 'F';
            if (seen.back() == 'F') {
                EXPECT_EQ(rec.lastError.code, 204);
            }
            // A loaded one is used up by showing it, so the next load is a real one.
            if (net.mediation().IsInterstitialReady(c.unit)) {
                net.mediation().ShowInterstitial(c.unit);
                // Closing also frees the screen, as a show while another ad is up would fail in
                // the next round.
                ASSERT_TRUE(net.CloseFullScreen());
                Step(kDt);
            }
        }
        EXPECT_EQ(seen, c.outcomes);
        // Failed loads are counted too.
        EXPECT_EQ(net.LoadCount(c.unit), static_cast<int>(c.outcomes.size()));
    }
}

TEST_F(AdNetworkTest, ARewardedAdEarnsOnlyWhenClosedAfterItsCountdown) {
    struct Case {
        double watch;
        bool earns;
    };
    // The two middle values sit on either side of the 5 s countdown: 4.9 s earns nothing, while
    // exactly 5.0 s already earns.
    for (const Case c : {Case{0.5, false}, Case{4.9, false}, Case{5.0, true}, Case{8.0, true}}) {
        SCOPED_TRACE(c.watch);
        AdNetwork& net = Start(R"({"latencyMs": 100, "rewardedCountdownS": 5})");
        Recorder rec;
        rec.Listen(net.mediation().Rewarded);
        net.mediation().LoadRewardedAd("reward");
        Step(0.2);
        net.mediation().ShowRewardedAd("reward", "skip_story");
        ASSERT_TRUE(net.IsFullScreenShowing());
        EXPECT_EQ(net.FullScreenFormat(), AdFormat::Rewarded);
        eng::GameObject* countdown = eng::GameObject::Find("AdOverlay/Countdown");
        ASSERT_NE(countdown, nullptr);
        Step(c.watch - 2 * kDt);  // the tap's two frames finish the watch
        // For a watch of 4.9 s, 4.867 s have passed here and 0.133 s are left; the tap's two
        // frames bring that to 0.1 s, so no reward is due. For 5.0 s the 0.033 s left run out
        // during the tap. For 8.0 s the value stays at 0 and does not turn negative.
        EXPECT_NEAR(net.RewardedSecondsLeft(), std::max(0.0, 5.0 - c.watch + 2 * kDt), 1e-6);
        if (!c.earns) {
            // rfind() with position 0 tests whether the text starts with the words, leaving the
            // number of seconds open.
            EXPECT_EQ(countdown->GetComponentInChildren<eng::Text>()->text().rfind("Reward in ", 0), 0u);
        }
        ASSERT_TRUE(Tap("AdOverlay/Close"));
        EXPECT_FALSE(net.IsFullScreenShowing());
        // The overlay is gone as soon as the tap is done, while the closing notifications are read
        // after one more frame.
        EXPECT_EQ(eng::GameObject::Find("AdOverlay"), nullptr);
        Step(kDt);
        // The order matters to listeners: the reward arrives before the hidden notification, so a
        // game that resumes on hidden already knows whether it was earned.
        std::vector<std::string> expected{"loaded reward", "displayed reward", "paid reward"};
        if (c.earns) expected.push_back("reward reward");
        expected.push_back("hidden reward");
        EXPECT_EQ(rec.lines, expected);
        EXPECT_EQ(rec.lastPaid.placement, "skip_story");
        Step(1);
        EXPECT_EQ(rec.Count("reward reward"), c.earns ? 1 : 0) << "a reward is paid once";
    }
}

// The countdown reads whole in both its states: inside its pill, right of the clock and clear of
// the pill's rounded ends.
TEST_F(AdNetworkTest, TheRewardedCountdownFitsItsPillBesideTheClock) {
    AdNetwork& net = Start(R"({"latencyMs": 100, "rewardedCountdownS": 2})");
    net.mediation().LoadRewardedAd("reward");
    Step(0.2);
    net.mediation().ShowRewardedAd("reward", "skip_story");
    ASSERT_TRUE(net.IsFullScreenShowing());
    eng::GameObject* pill = eng::GameObject::Find("AdOverlay/Countdown");
    eng::GameObject* clock = eng::GameObject::Find("AdOverlay/Countdown/Icon");
    ASSERT_TRUE(pill && clock);
    auto* text = eng::GameObject::Find("AdOverlay/Countdown/Text")->GetComponent<eng::Text>();
    // The waits add up: after 0.1 s the 2 s countdown is still running, and after 2.6 s in total
    // the text has changed to the earned message.
    for (const double wait : {0.1, 2.5}) {
        Step(wait);
        SCOPED_TRACE(text->text());
        const testsupport::Area ink = testsupport::InkOf(*text);
        const testsupport::Area box = testsupport::AreaOf(*pill);
        EXPECT_TRUE(text->layout().fitsBox());
        EXPECT_FALSE(text->layout().truncated());
        // Leaves a third of the pill's height free at the sides, to keep the ink out of the
        // rounded ends.
        EXPECT_TRUE(box.Holds(ink, box.Height() / 3, 0)) << ink.Describe() << " in " << box.Describe();
        EXPECT_GT(ink.x0, testsupport::AreaOf(*clock).x1) << "the text runs into the clock";
    }
    EXPECT_EQ(text->text(), "Reward earned! Close the ad");
}

TEST_F(AdNetworkTest, PaidNotificationsCarryTheConfiguredValueAndCurrency) {
    // Unit "cheap" has a revenue of its own, while "plain" is not listed and takes the general
    // 0.5.
    AdNetwork& net = Start(R"({"latencyMs": 10, "revenue": 0.5, "currency": "EUR", "countryCode": "DE",
                               "units": {"cheap": {"revenue": 0.02}}})");
    Recorder inter, banner;
    inter.Listen(net.mediation().Interstitial);
    banner.Listen(net.mediation().Banner);
    struct Case {
        const char* unit;
        double revenue;
    };
    for (const Case c : {Case{"cheap", 0.02}, Case{"plain", 0.5}}) {
        net.mediation().LoadInterstitial(c.unit);
        Step(0.05);
        net.mediation().ShowInterstitial(c.unit, "page_flip");
        Step(kDt);
        EXPECT_EQ(inter.lastPaid.adUnitIdentifier, c.unit);
        EXPECT_DOUBLE_EQ(inter.lastPaid.revenue, c.revenue);
        EXPECT_EQ(inter.lastPaid.currency, "EUR");
        EXPECT_EQ(inter.lastPaid.countryCode, "DE");
        EXPECT_EQ(inter.lastPaid.format, "INTER");
        EXPECT_EQ(inter.lastPaid.placement, "page_flip");
        // The second unit could not be shown while the first is still on screen.
        net.CloseFullScreen();
        Step(kDt);
    }
    // A view pays once per creative, and only once it is on screen.
    net.mediation().CreateBanner("bn", BannerPosition::BottomCenter);
    Step(0.05);
    // The creative has loaded by now, but loading alone pays nothing.
    EXPECT_EQ(banner.Count("paid bn"), 0);
    net.mediation().ShowBanner("bn");
    net.mediation().HideBanner("bn");
    // Showing, hiding and showing again uses the same creative, so one payment is expected for the
    // two shows.
    net.mediation().ShowBanner("bn");
    Step(kDt);
    EXPECT_EQ(banner.Count("paid bn"), 1);
    EXPECT_DOUBLE_EQ(banner.lastPaid.revenue, 0.5);
    EXPECT_EQ(banner.lastPaid.format, "BANNER");
}

TEST_F(AdNetworkTest, BannerAndRectangleAreDrawnWhereTheKitPlacesThem) {
    struct Case {
        AdFormat format;
        BannerPosition position;
        bool adaptive;
        std::optional<eng::Vector2> moveTo;
        eng::Vector4 rect;  // x, y, width, height in points; the screen is 540 x 960 points
    };
    // Centring is half of the space left over: (540 - 320) / 2 = 110 for a banner and (540 - 300)
    // / 2 = 120 by (960 - 250) / 2 = 355 for a rectangle. The bottom banner starts at 960 - 50 =
    // 910. The adaptive one takes the full width of 540, and moveTo sets the top left corner.
    const Case cases[] = {
        {AdFormat::Banner, BannerPosition::BottomCenter, false, {}, {110, 910, 320, 50}},
        {AdFormat::Banner, BannerPosition::TopLeft, false, {}, {0, 0, 320, 50}},
        {AdFormat::Banner, BannerPosition::BottomCenter, true, {}, {0, 910, 540, 50}},
        {AdFormat::MRec, BannerPosition::Centered, false, {}, {120, 355, 300, 250}},
        {AdFormat::MRec, BannerPosition::Centered, false, eng::Vector2(100, 55), {100, 55, 300, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << AdFormatName(c.format) << " " << static_cast<int>(c.position));
        AdNetwork& net = Start(R"({"latencyMs": 100})");
        MediationKit& kit = net.mediation();
        const bool mrec = c.format == AdFormat::MRec;
        const char* name = mrec ? "AdMRec" : "AdBanner";
        auto visible = [&] { return mrec ? net.IsMRecVisible("v") : net.IsBannerVisible("v"); };
        if (mrec)
            kit.CreateMRec("v", c.position);
        else
            kit.CreateBanner("v", c.position);
        if (c.adaptive) kit.SetBannerExtraParameter("v", "adaptive_banner", "true");
        if (c.moveTo) kit.UpdateMRecPosition("v", c.moveTo->x, c.moveTo->y);
        if (mrec)
            kit.ShowMRec("v");
        else
            kit.ShowBanner("v");
        EXPECT_FALSE(visible()) << "nothing is drawn before a creative has loaded";
        // 0.15 s is past the 100 ms latency. No load was asked for, so creating the view must have
        // started it.
        Step(0.15);
        ASSERT_TRUE(visible());
        ASSERT_EQ(net.Views().size(), 1u);
        const AdNetwork::ViewState v = net.Views()[0];
        EXPECT_EQ((eng::Vector4{v.x, v.y, v.width, v.height}), c.rect);
        // On a 540-pixel-wide screen a point is a pixel; screen y counts from the bottom.
        eng::GameObject* go = eng::GameObject::Find(name);
        ASSERT_NE(go, nullptr);
        // Corner 0 is the bottom left, 1 the top left and 2 the top right. For the banner at y =
        // 910 the top edge is at screen y 960 - 910 = 50 and the bottom edge at 0.
        const auto corners = dynamic_cast<eng::RectTransform*>(go->transform())->GetWorldCorners();
        EXPECT_NEAR(corners[1].x, c.rect.x, 0.01);
        EXPECT_NEAR(corners[1].y, 960 - c.rect.y, 0.01);
        EXPECT_NEAR(corners[2].x - corners[1].x, c.rect.z, 0.01);
        EXPECT_NEAR(corners[1].y - corners[0].y, c.rect.w, 0.01);
        if (mrec)
            kit.HideMRec("v");
        else
            kit.HideBanner("v");
        EXPECT_FALSE(visible());
        // Hiding removes the object within the call; no frame is stepped before this lookup.
        EXPECT_EQ(eng::GameObject::Find(name), nullptr);
    }
}

TEST_F(AdNetworkTest, ViewsRefreshWhileShownAndStopWhenAsked) {
    // The refresh period is 30 s and the latency 0.1 s, so a step of 0.2 s covers one load and a
    // step of 30 s covers one refresh.
    AdNetwork& net = Start(R"({"latencyMs": 100, "refreshS": 30})");
    MediationKit& kit = net.mediation();
    kit.CreateBanner("bn", BannerPosition::BottomCenter);
    kit.ShowBanner("bn");
    Step(0.2);
    EXPECT_EQ(net.LoadCount("bn"), 1);
    Step(30);
    EXPECT_EQ(net.LoadCount("bn"), 2);
    kit.HideBanner("bn");
    Step(60);
    EXPECT_EQ(net.LoadCount("bn"), 2) << "a hidden view waits with its refresh";
    kit.ShowBanner("bn");
    Step(0.2);
    // The refresh that fell due while the view was hidden happens soon after it is shown, without
    // a further wait of 30 s. Two periods passed in hiding, yet one load is made.
    EXPECT_EQ(net.LoadCount("bn"), 3);
    kit.StopBannerAutoRefresh("bn");
    // Three refresh periods pass without a load, since auto refresh was stopped.
    Step(90);
    EXPECT_EQ(net.LoadCount("bn"), 3);
    kit.LoadBanner("bn");
    Step(0.2);
    // Stopping the refresh does not block a load that is asked for directly.
    EXPECT_EQ(net.LoadCount("bn"), 4);
    EXPECT_TRUE(net.IsBannerVisible("bn"));
}

TEST_F(AdNetworkTest, AClickLeavesTheAppAndComesBack) {
    struct Case {
        const char* what;
        std::string tapPath;
    };
    for (const Case& c : {Case{"interstitial", "AdOverlay/Creative"}, Case{"banner", "AdBanner"}}) {
        SCOPED_TRACE(c.what);
        // A click sends the app to the background for clickAwayS = 2 seconds.
        AdNetwork& net = Start(R"({"latencyMs": 10, "clickAwayS": 2})");
        Recorder inter, banner;
        inter.Listen(net.mediation().Interstitial);
        banner.Listen(net.mediation().Banner);
        std::vector<bool> states, lifecycle;
        net.OnAppStateChanged.AddListener([&](bool foreground) { states.push_back(foreground); });
        // The two listeners see opposite values: foreground false on the network matches paused
        // true in the engine's lifecycle.
        engine_->Service<eng::AppLifecycle>().AddPauseListener([&](bool paused) { lifecycle.push_back(paused); });
        // A banner loads by being created and may be shown before its creative is there, whereas
        // an interstitial has to be loaded and waited for first.
        if (c.tapPath == "AdBanner") {
            net.mediation().CreateBanner("u", BannerPosition::BottomCenter);
            net.mediation().ShowBanner("u");
        } else {
            net.mediation().LoadInterstitial("u");
            Step(0.05);
            net.mediation().ShowInterstitial("u");
        }
        Step(0.05);
        ASSERT_TRUE(Tap(c.tapPath));
        Step(kDt);
        EXPECT_EQ((c.tapPath == "AdBanner" ? banner : inter).Count("clicked u"), 1);
        EXPECT_EQ(states, std::vector<bool>{false});
        // With the frame stepped above this goes past the 2 s away, so the return to the
        // foreground has arrived.
        Step(2);
        EXPECT_EQ(states, (std::vector<bool>{false, true}));
        EXPECT_EQ(lifecycle, (std::vector<bool>{true, false})) << "the engine's own lifecycle hears it too";
        if (c.tapPath != "AdBanner") {
            EXPECT_TRUE(net.IsFullScreenShowing()) << "the advertisement waits to be closed";
        }
    }
}

TEST_F(AdNetworkTest, ShowsThatCannotHappenReportADisplayFailure) {
    struct Case {
        const char* settings;
        bool load;
        bool secondShow;
        int code;
    };
    // The codes tell the reasons apart: -1 when the unit is set to fail on display, -24 when
    // nothing was loaded, and -23 when another ad already fills the screen.
    const Case cases[] = {
        {R"({"latencyMs": 10, "units": {"u": {"displayFails": true}}})", true, false, -1},
        {R"({"latencyMs": 10})", false, false, -24},
        {R"({"latencyMs": 10})", true, true, -23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AdNetwork& net = Start(c.settings);
        Recorder rec;
        rec.Listen(net.mediation().Interstitial);
        if (c.secondShow) {
            // Both ads are loaded before the rewarded one is shown, so the interstitial can fail
            // for no other reason than the occupied screen.
            net.mediation().LoadRewardedAd("r");
            net.mediation().LoadInterstitial("u");
            Step(0.05);
            net.mediation().ShowRewardedAd("r");
        } else if (c.load) {
            net.mediation().LoadInterstitial("u");
            Step(0.05);
        }
        // Drops the "loaded" line so that the comparison below sees what the show alone brought
        // about.
        rec.lines.clear();
        net.mediation().ShowInterstitial("u");
        EXPECT_TRUE(rec.lines.empty());
        Step(kDt);
        EXPECT_EQ(rec.lines, std::vector<std::string>{"display-failed u"});
        EXPECT_EQ(rec.lastError.code, c.code);
        // A failed show leaves the screen as it was: the rewarded ad stays up in the third case,
        // and nothing is showing in the others.
        EXPECT_EQ(net.FullScreenFormat(), c.secondShow ? std::optional(AdFormat::Rewarded) : std::nullopt);
    }
}

TEST_F(AdNetworkTest, AnAppOpenAdShowsOnceWithItsNotifications) {
    AdNetwork& net = Start(R"({"latencyMs": 200, "revenue": 0.01, "units": {"open": {"pattern": "FS"}}})");
    std::vector<std::shared_ptr<AppOpenAd>> ads;
    std::vector<std::string> lines;
    // App-open results come through a callback for each load and not through shared events. On
    // success the error is null and the ad is set, on failure the other way round, and the
    // response text names the unit in both.
    auto load = [&] {
        net.appOpen().Load("open",
                           [&](std::shared_ptr<AppOpenAd> ad, const AdError* error, const std::string& response) {
                               lines.push_back(error ? "failed " + std::to_string(error->code) : "loaded");
                               EXPECT_NE(response.find("open"), std::string::npos);
                               if (ad) ads.push_back(ad);
                           });
    };
    load();
    Step(0.25);
    load();
    Step(0.25);
    // The pattern "FS" makes the first load fail and the second succeed, so ads holds one entry.
    ASSERT_EQ(lines, (std::vector<std::string>{"failed 204", "loaded"}));
    std::shared_ptr<AppOpenAd> ad = ads.at(0);
    double paid = 0;
    ad->OnAdFullScreenContentOpened.AddListener([&] { lines.push_back("opened"); });
    ad->OnAdImpressionRecorded.AddListener([&] { lines.push_back("impression"); });
    ad->OnAdPaid.AddListener([&](AdInfo info) {
        paid = info.revenue;
        lines.push_back("paid");
    });
    ad->OnAdFullScreenContentClosed.AddListener([&] { lines.push_back("closed"); });
    ad->OnAdFullScreenContentFailed.AddListener(
        [&](AdError e) { lines.push_back("failed " + std::to_string(e.code)); });
    lines.clear();
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_EQ(net.FullScreenFormat(), AdFormat::AppOpen);
    // An ad is used up from the moment Show() is called, not from when it is closed.
    EXPECT_FALSE(ad->CanShowAd());
    Step(kDt);
    ASSERT_TRUE(Tap("AdOverlay/Close"));
    Step(kDt);
    // Showing the used ad again opens nothing and ends in "failed -1", the last line expected
    // below.
    ad->Show();
    Step(kDt);
    EXPECT_EQ(lines, (std::vector<std::string>{"opened", "impression", "paid", "closed", "failed -1"}));
    EXPECT_DOUBLE_EQ(paid, 0.01);
}

TEST(AdSettingsTest, BrokenOrWrongTypedSettingsKeepTheDefaultsWithALogLine) {
    struct Case {
        const char* text;
        const char* logPart;
    };
    // Each text has one fault, and the log must name the setting by its path, such as
    // units.u.pattern. The last differs from latencyMs in case alone, so names are matched
    // exactly.
    const Case cases[] = {
        {"{\"latencyMs\": 5", "is not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"latencyMs": "fast"})", "latencyMs must be a whole number"},
        {R"({"latencyMs": -5})", "latencyMs = -5 is outside"},
        {R"({"rewardedCountdownS": true})", "rewardedCountdownS must be a number"},
        {R"({"currency": 12})", "currency must be a text"},
        {R"({"consentRegion": "Mars"})", "consentRegion must be"},
        {R"({"units": []})", "units must be an object"},
        {R"({"units": {"u": {"pattern": "SXF"}}})", "units.u.pattern must be a text of S and F"},
        {R"({"units": {"u": {"displayFails": "yes"}}})", "units.u.displayFails must be true or false"},
        {R"({"latencyMS": 10})", "latencyMS is not a setting"},
    };
    const AdSettings defaults;
    const services_test::TempDir dir("ads-settings");
    const std::filesystem::path file = dir / "ads.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // The inner scope closes the stream, so the file is complete before Load() reads it.
            std::ofstream out(file);
            out << c.text;
        }
        eng::Log::Capture log;
        const AdSettings s = AdSettings::Load(file);
        EXPECT_TRUE(log.ContainsPart(c.logPart));
        EXPECT_EQ(s.latencyMs, defaults.latencyMs);
        EXPECT_EQ(s.rewardedCountdownS, defaults.rewardedCountdownS);
        EXPECT_EQ(s.currency, defaults.currency);
        EXPECT_EQ(s.consentRegion, defaults.consentRegion);
        // A unit with a broken setting may be left out or kept with its defaults, and either
        // outcome passes.
        const AdUnitSettings* u = s.UnitOrDefault("u");
        EXPECT_TRUE(!u || (u->pattern.empty() && !u->displayFails));
    }
    // Frees the path so that the same file serves as the missing one in the last checks.
    std::filesystem::remove(file);
    // A good file is taken whole; a missing one is the defaults without complaint.
    const AdSettings good = AdSettings::FromJson(nlohmann::json::parse(
        R"({"latencyMs": 20, "consentRegion": "EEA", "units": {"u": {"pattern": "fS", "latencyMs": 5}}})"));
    EXPECT_EQ(good.latencyMs, 20);
    EXPECT_EQ(good.consentRegion, "EEA");
    // The pattern is stored in upper case: "fS" becomes "FS".
    EXPECT_EQ(good.UnitOrDefault("u")->pattern, "FS");
    EXPECT_EQ(good.UnitOrDefault("u")->latencyMs, 5);
    // Without a "*" entry an unlisted unit has no settings at all, so callers must be ready for
    // null.
    EXPECT_EQ(good.UnitOrDefault("other"), nullptr);
    eng::Log::Capture log;
    EXPECT_EQ(AdSettings::Load(file).latencyMs, defaults.latencyMs);
    EXPECT_FALSE(log.ContainsPart("ads.json"));
}

TEST_F(AdNetworkTest, TheServicesReadTheGivenSettingsFileElseTheDataFolders) {
    services_test::TempDir tmp;
    const std::filesystem::path saved = eng::DataFolder::Path();
    // The data folder gets an ads.json with values that differ from the given file, so the latency
    // shows which file was used.
    eng::DataFolder::Init(tmp / "data");
    ASSERT_TRUE(
        eng::FileUtil::WriteFileAtomic(tmp / "data" / "ads.json", R"({"latencyMs": 11, "consentRegion": "EEA"})"));
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(tmp / "given.json", R"({"latencyMs": 22})"));
    struct Case {
        std::optional<std::filesystem::path> given;
        int latency;
        const char* region;
        bool warned;
    };
    // A given file replaces the data folder's and is not merged with it: the region in the second
    // case is OTHER, not EEA. A given file that does not exist yields the defaults, not the data
    // folder's 11, and is warned about.
    const Case cases[] = {
        {std::nullopt, 11, "EEA", false},
        {tmp / "given.json", 22, "OTHER", false},
        {tmp / "missing.json", AdSettings{}.latencyMs, "OTHER", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given->string() : "data folder");
        // A new engine gives each case a new KitServices. The ad network checked below belongs to
        // that service and is not the fixture's network_.
        Start();
        eng::Log::Capture log;
        KitServices& kit = engine_->Service<KitServices>();
        kit.Start({}, c.given);
        ASSERT_NE(kit.adNetwork(), nullptr);
        ASSERT_NE(kit.consent(), nullptr);
        EXPECT_EQ(kit.adNetwork()->settings().latencyMs, c.latency);
        EXPECT_EQ(kit.consent()->Region(), c.region);
        EXPECT_EQ(log.ContainsPart("(--ads-config) does not exist"), c.warned);
    }
    // The data folder is process-wide, so it is put back for the tests that follow.
    eng::DataFolder::Init(saved);
}

}  // namespace
}  // namespace TallowindSDK::services
