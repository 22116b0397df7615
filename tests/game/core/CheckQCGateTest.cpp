/*
 * Plays whole launches with different saved values, server answers and consent choices, and checks
 * whether the advertising gate opens and what starts behind it. In each case the gate runs first,
 * a consent form may then hold game time until it is answered, and only after that are the result
 * and the formats looked at. Interstitial, banner, MREC and app-open follow the gate's value
 * together, while rewarded advertisements must pay even when it is closed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/Banner.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Mrec.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/ConsentService.h"
#include "tests/game/core/AppOpenFixture.h"
#include "tests/support/GameHarness.h"

#include <map>
#include <optional>
#include <string>

namespace {

using namespace appopen_test;

// Plays a rewarded advertisement to its end like a player; true when it paid.
bool RewardedPays(AppOpenStage& stage) {
    // RewardAd is tested for null on each poll before IsInit is asked, so this can be called
    // before the format exists.
    auto* mediation = MediationManager::Instance();
    if (!stage.h().StepUntil([&] { return mediation->RewardAd() && mediation->RewardAd()->IsInit(); }, 3)) return false;
    stage.h().Step(1);  // its first load
    // Empty means the callback has not come yet, which differs from a callback that reports false.
    // If it is still empty after 2 s the function returns false.
    std::optional<bool> paid;
    mediation->ShowRewarded([&](bool ok) { paid = ok; });
    if (!stage.h().WatchFullScreenAd(true)) return false;
    stage.h().StepUntil([&] { return paid.has_value(); }, 2);
    return paid.value_or(false);
}

TEST(CheckQCGateTest, TheRemoteGateAndTheConsentDecideWhetherTheOtherFormatsStart) {
    enum class Consent { NotAsked, Accept, Refuse };
    // decided and open are separate because a refusal leaves the gate undecided: IsDone stays
    // false and neither result line is logged. An empty profile stands for a first launch, and the
    // second member of server makes the fetch fail.
    struct Case {
        const char* name;
        std::map<std::string, GameHarness::PrefValue> profile;
        Server server;
        Consent consent;
        bool decided;  // the consent flow let advertising go on
        bool open;
    };
    const std::string eea = R"({"consentRegion": "EEA"})";
    // What an earlier run left behind: its 0 for hien_qc must win over the authored 1 when this
    // launch's fetch fails, and give way when the server allows again.
    const std::map<std::string, GameHarness::PrefValue> lastRunClosed{{"remote_check_qc", 1}, {"hien_qc", 0}};
    const Case cases[] = {
        {"first launch, the server allows", {}, {}, Consent::NotAsked, true, true},
        {"first launch, the fetch fails: the authored value opens", {}, {{}, true}, Consent::NotAsked, true, true},
        {"first launch, the server says no", {}, {{{"hien_qc", false}}}, Consent::NotAsked, true, false},
        {"later launch, the fetch fails: the last fetched value, not the authored one",
         lastRunClosed,
         {{}, true},
         Consent::NotAsked,
         true,
         false},
        {"later launch, the server allows again", lastRunClosed, {}, Consent::NotAsked, true, true},
        {"consent required and given", {}, {}, Consent::Accept, true, true},
        {"consent required and refused", {}, {}, Consent::Refuse, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::Capture log;
        AppOpenStage stage({c.profile, c.server, c.consent == Consent::NotAsked ? "" : eea});
        CheckQC* gate = stage.gate();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(CheckQC::Instance(), gate);
        EXPECT_EQ(eng::Prefs::GetInt(CheckQC::REMOTE_CHECK_QC_KEY), 1);
        if (c.profile.empty()) {
            EXPECT_EQ(eng::Prefs::GetInt(CheckQC::HIEN_QC_KEY), 1) << "the authored value, until a fetch";
        }
        // HasRun turns true before the consent is answered, while IsDone waits for the answer.
        ASSERT_TRUE(stage.h().StepUntil([&] { return gate->HasRun(); }, 3));
        EXPECT_TRUE(
            log.Contains(std::string("Check QC: remote config fetched ") + (c.server.fails ? "False" : "True")));

        if (c.consent != Consent::NotAsked) {
            // The game stands still while the form is up.
            ASSERT_TRUE(stage.h().StepUntil([&] { return stage.h().consent()->IsFormShowing(); }, 3));
            // Game time is noted with the form already up, so a full second of stepping must leave
            // it exactly equal.
            const double gameTime = eng::Engine::Current().time().time;
            stage.h().Step(1);
            EXPECT_EQ(eng::Time::timeScale(), 0.0f);
            EXPECT_EQ(eng::Engine::Current().time().time, gameTime);
            EXPECT_FALSE(gate->IsDone());
            ASSERT_TRUE(stage.h().AnswerConsent(c.consent == Consent::Accept));
            EXPECT_EQ(eng::Time::timeScale(), 1.0f);
            stage.h().Step(0.5);
            EXPECT_GT(eng::Engine::Current().time().time, gameTime);
        } else {
            stage.h().Step(0.5);
            EXPECT_EQ(eng::Time::timeScale(), 1.0f);
        }
        stage.h().Step(1);  // the mediation kit is up and the started formats have loaded

        EXPECT_EQ(gate->IsDone(), c.decided);
        EXPECT_EQ(gate->IsOpen(), c.open);
        // The line ends in t or f after the gate's value, so a decided case logs one of the two
        // and a refused one logs neither.
        EXPECT_EQ(log.Contains("Check QC Done, value t"), c.decided && c.open);
        EXPECT_EQ(log.Contains("Check QC Done, value f"), c.decided && !c.open);
        auto* mediation = MediationManager::Instance();
        EXPECT_EQ(mediation->InterAd()->IsInit(), c.open);
        EXPECT_EQ(mediation->BannerAd()->IsInit(), c.open);
        EXPECT_EQ(mediation->MrecAd()->IsInit(), c.open);
        EXPECT_EQ(stage.aoa()->IsInited(), c.open);
        EXPECT_EQ(stage.AppOpenLoads() > 0, c.open);
        if (!c.open) {
            EXPECT_TRUE(RewardedPays(stage)) << "rewarded advertisements never wait for the gate";
        }
        // The gate runs once per launch: a later fetch does not run it again.
        TallowindSDK::FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        stage.h().Step(0.5);
        // The counted text stops before True or False, so a second run would show up whichever
        // fetch result it reported.
        EXPECT_EQ(log.Count("Check QC: remote config fetched"), 1u);
        EXPECT_EQ(stage.aoa()->IsInited(), c.open);
    }
}

}  // namespace
