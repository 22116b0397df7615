/*
 * Plays ads inside the booted game through the test harness, with the rewarded countdown set to 3
 * s. Listeners note reward and hidden while the harness watches or closes the ad, and the driver
 * commands ads, find and tap-object are compared with the network's own state.
 */
#include "engine/core/GameObject.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/ConsentService.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TallowindSDK::services {
namespace {

// The network inside the real game, watched and tapped the way a player (and the test driver)
// does it.
TEST(AdPlayedInGameTest, RewardedAdsAreWatchedAndClosedThroughTheInputPath) {
    GameHarness::Options options;
    options.adsJson = R"({"latencyMs": 100, "rewardedCountdownS": 3})";
    GameHarness game(options);
    ASSERT_TRUE(game.Boot());
    AdNetwork* net = game.ads();
    ASSERT_NE(net, nullptr);
    std::vector<std::string> heard;
    MediationKit::Events& ev = net->mediation().Rewarded;
    ev.OnAdReceivedReward.AddListener([&](std::string, AdReward, AdInfo) { heard.push_back("reward"); });
    ev.OnAdHidden.AddListener([&](std::string, AdInfo) { heard.push_back("hidden"); });

    EXPECT_FALSE(game.WatchFullScreenAd(true, 0.5)) << "nothing to watch";

    struct Case {
        bool waitCountdown;
        std::vector<std::string> heard;
    };
    // The first pass sits out the countdown and must hear reward before hidden; the second closes
    // early and must hear hidden alone. Both reuse one unit, so the ad is loaded anew in each
    // pass.
    for (const Case& c : {Case{true, {"reward", "hidden"}}, Case{false, {"hidden"}}}) {
        SCOPED_TRACE(c.waitCountdown);
        heard.clear();
        net->mediation().LoadRewardedAd("ingame");
        game.Step(0.2);
        net->mediation().ShowRewardedAd("ingame");
        game.Frames(2);
        // What the driver sees while it is up.
        const auto ads = game.Command("ads");
        ASSERT_TRUE(ads["ok"].get<bool>()) << ads.dump();
        EXPECT_EQ(ads["fullScreen"]["format"], "REWARDED");
        EXPECT_EQ(ads["fullScreen"]["unit"], "ingame");
        // The countdown has run for just two frames, so nearly the whole 3 s must remain.
        EXPECT_GT(ads["fullScreen"]["secondsLeft"].get<double>(), 2.9);
        const auto close = game.Command("find AdOverlay/Close");
        ASSERT_TRUE(close["ok"].get<bool>()) << close.dump();
        EXPECT_TRUE(close["screen"].is_array());

        ASSERT_TRUE(game.WatchFullScreenAd(c.waitCountdown));
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(net->IsFullScreenShowing());
        EXPECT_TRUE(game.Command("ads")["fullScreen"].is_null());
    }

    // The driver's own tap reaches the close control too.
    net->mediation().LoadInterstitial("inter");
    game.Step(0.2);
    net->mediation().ShowInterstitial("inter");
    game.Frames(2);
    // The state is checked with no further frame: once the tap command returns ok, the overlay
    // must already be gone.
    ASSERT_TRUE(game.Command("tap-object AdOverlay/Close")["ok"].get<bool>());
    EXPECT_FALSE(net->IsFullScreenShowing());
}

}  // namespace
}  // namespace TallowindSDK::services
