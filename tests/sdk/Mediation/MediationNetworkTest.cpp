#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/SelectModel.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/KitServices.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TallowindSDK::MediationManager;

using testsupport::AnyTextSays;

// The real game on the local ad network, played like a player: the mediation front made by the
// boot from its prefab, advertisements watched and closed through the overlay's close control.
TEST(MediationNetwork, TheBootedGameShowsRewardedInterstitialAndBannerAdvertisementsAndReportsThem) {
    GameHarness::Options options;
    // The first interstitial tier never fills, so the second one serves.
    options.adsJson = R"({"latencyMs": 100, "rewardedCountdownS": 2,
                          "units": {"tw-test-interstitial-t0": {"pattern": "F"}}})";
    GameHarness game(options);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return MediationManager::Exists(); }, 1)) << "the boot makes the front";
    MediationManager* front = MediationManager::Instance();
    ASSERT_TRUE(game.StepUntil([&] { return front->RewardAd()->IsReady(); }, 5));

    std::vector<bool> rewarded;
    front->ShowRewarded([&](bool ok) { rewarded.push_back(ok); });
    EXPECT_TRUE(MediationManager::IsShowingAds());
    ASSERT_TRUE(game.WatchFullScreenAd(true));
    EXPECT_EQ(rewarded, std::vector<bool>{true});
    EXPECT_FALSE(MediationManager::IsShowingAds());

    // The next one is still loading: refused, and the player is told.
    front->ShowRewarded([&](bool ok) { rewarded.push_back(ok); });
    EXPECT_EQ(rewarded, (std::vector<bool>{true, false}));
    game.Frames(1);
    EXPECT_TRUE(AnyTextSays("No Ads Available!")) << "the home screen's toast";

    ASSERT_TRUE(game.StepUntil([&] { return front->RewardAd()->IsReady(); }, 5));
    front->ShowRewarded([&](bool ok) { rewarded.push_back(ok); });
    ASSERT_TRUE(game.WatchFullScreenAd(false));
    EXPECT_EQ(rewarded, (std::vector<bool>{true, false})) << "closed before the reward: no answer";
    // An early close must not leave the format stuck: the next one loads and pays.
    ASSERT_TRUE(game.StepUntil([&] { return front->RewardAd()->IsReady(); }, 5));
    front->ShowRewarded([&](bool ok) { rewarded.push_back(ok); });
    ASSERT_TRUE(game.WatchFullScreenAd(true));
    EXPECT_EQ(rewarded, (std::vector<bool>{true, false, true}));

    // The gate's call (it may have run already: the formats start once).
    ASSERT_TRUE(game.StepUntil([] { return !GameManager::Instance()->IsLoading; }, 15));
    front->InitOtherAds();
    ASSERT_TRUE(game.StepUntil([&] { return front->InterAd()->IsReady(); }, 10));
    EXPECT_EQ(front->InterAd()->CurrentAdTiers(), 1);
    // The boot's own splash (its routines wait while the rewarded advertisements hold game time)
    // has played once the doll selection is open.
    ASSERT_TRUE(game.StepUntil(
        [] {
            const GameController* story = GameController::Instance();
            return story && story->SelectModel() && story->SelectModel()->gameObject()->activeInHierarchy() &&
                   !UIManager::Instance()->IsShowSplash();
        },
        10));

    std::vector<bool> inter;
    front->ShowInterstitials(
        true, [&](bool ok) { inter.push_back(ok); }, false);
    EXPECT_TRUE(UIManager::Instance()->IsShowSplash()) << "the interstitial comes behind the splash";
    ASSERT_TRUE(game.WatchFullScreenAd(false));
    EXPECT_EQ(inter, std::vector<bool>{true});
    EXPECT_FALSE(UIManager::Instance()->IsShowSplash());
    EXPECT_LT(front->InterAd()->TimeInter(), 0.1) << "the interval starts again when it closes";

    const std::string banner = front->BANNER_ID();
    front->ShowBanner(true, false);
    ASSERT_TRUE(game.StepUntil([&] { return game.ads()->IsBannerVisible(banner); }, 5));
    front->ShowBanner(false, true);
    game.Frames(1);
    EXPECT_FALSE(game.ads()->IsBannerVisible(banner));
    EXPECT_TRUE(front->IsShowingBanner);

    ASSERT_TRUE(TallowindSDK::FirebaseManager::IsReady());
    EXPECT_TRUE(front->ListTempImpressionData().empty());
    std::vector<std::string> impressions;
    for (const auto& e : TallowindSDK::KitStartup::Services()->analytics().store().All()) {
        if (e.kind != "analytics" || e.name != "ad_impression") continue;
        EXPECT_EQ(e.params.at("currency"), "USD");
        EXPECT_GT(e.params.at("value").get<double>(), 0);
        impressions.push_back(e.params.at("ad_format").get<std::string>() + " " +
                              e.params.at("ad_unit_name").get<std::string>());
    }
    // The banner pays whenever it is first shown, so only the set is fixed. Every rewarded
    // advertisement shown pays, the one closed early too.
    std::sort(impressions.begin(), impressions.end());
    EXPECT_EQ(impressions, (std::vector<std::string>{"BANNER tw-test-banner", "INTER tw-test-interstitial-t1",
                                                     "REWARDED tw-test-rewarded-t0", "REWARDED tw-test-rewarded-t0",
                                                     "REWARDED tw-test-rewarded-t0"}));
}

}  // namespace
