/*
 * Runs SDKManager and FirebaseManager on an engine and judges them by what reaches the event
 * store, the preferences and the log. Game time moves only as tests step whole frames, so
 * readiness and retry waits are reached by counting frames. The fronts, their listeners and the
 * preference store are process-wide state, which the fixture clears around each test. Whether
 * StartServices() comes before or after MakeFronts() decides if analytics is ready after the first
 * frame, and the tests pick that order on purpose.
 */
#include "sdk/SDKManager.h"

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "sdk/FirebaseManager.h"
#include "sdk/ImpressionData.h"
#include "sdk/KitStartup.h"
#include "sdk/RegisterSdkTypes.h"
#include "sdk/TW_Config.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/KitServices.h"
#include "tests/sdk/services/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TallowindSDK {
namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// The kit on an engine with a fixed clock, its remote values served by the published document
// of a content root of its own and its events kept in a fresh data folder.
class SDKManagerTest : public ::testing::Test {
protected:
    // The current data folder and content root are read before either is replaced, because
    // TearDown() puts these copies back. The engine is made last, once the store, the content
    // files and the cleared statics are in place.
    void SetUp() override {
        eng::RegisterAssetTypes();
        RegisterSdkTypes();
        savedData_ = eng::DataFolder::Path();
        savedContent_ = eng::Resources::contentRoot();
        eng::DataFolder::Init(tmp_ / "data");
        store_ = std::make_unique<eng::PreferenceStore>(tmp_ / "data" / "prefs.db");
        // Prefs gets a plain pointer and the fixture keeps ownership, so TearDown() has to clear
        // it before store_ is destroyed.
        eng::Prefs::SetStore(store_.get());
        const fs::path content = tmp_ / "content";
        // The authored default is false and the published value is true, so a reader of flag can
        // tell which of the two sources answered.
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
            content / "RemoteConfig" / "RemoteConfigData.json",
            R"({"type": "TW_RemoteConfig", "_data": [{"VariableName": "flag", "Type": "BOOLEAN", "DefaultValue": "false"}]})"));
        ASSERT_TRUE(
            eng::FileUtil::WriteFileAtomic(content / "data" / "RemoteConfig" / "published.json", R"({"flag": true})"));
        eng::Resources::SetContentRoot(content);
        TW_Data::ResetRemoteConfig();
        ResetKitStatics();
        // Each frame advances game time by 0.25 s, so four frames make one second.
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(0.25));
    }
    // Undoes SetUp() in reverse: the engine ends first, while the store is still attached, then
    // the statics are cleared, and Prefs lets go of the store before it is destroyed.
    void TearDown() override {
        engine_.reset();
        ResetKitStatics();
        TW_Data::ResetRemoteConfig();
        eng::Prefs::SetStore(nullptr);
        store_.reset();
        eng::DataFolder::Init(savedData_);
        eng::Resources::SetContentRoot(savedContent_);
    }
    // Static listeners and the game callback outlive any one fixture, so those left by one test
    // would fire in the next. It runs both before the engine is made and after it has ended.
    static void ResetKitStatics() {
        FirebaseManager::OnRemoteConfigFetched.RemoveAllListeners();
        FirebaseManager::onFirebaseInitSuccess.RemoveAllListeners();
        FirebaseManager::onRemoteFetchedForGame = nullptr;
        FirebaseManager::Reset();
        SDKManager::Reset();
    }

    // Kept apart from MakeFronts() because the order of the two matters: fronts made first find no
    // services, and after one frame FirebaseManager is still not ready.
    void StartServices() { engine_->Service<services::KitServices>().Start({}); }
    // Both fronts, as the first scene makes them.
    void MakeFronts() {
        FirebaseManager::Instance();
        SDKManager::Instance();
    }
    void Frames(int n) { engine_->RunFrames(n); }
    // Runs whole frames until the clock is at or past t, so it can overshoot by less than one 0.25
    // s step. It runs none when t has already been reached.
    void StepToGameTime(double t) {
        while (eng::Time::timeAsDouble() < t) Frames(1);
    }
    // Picks events by kind, and by name too unless the name is empty, keeping the store's order.
    // It uses KitStartup::Services() unchecked, so StartServices() must have run.
    std::vector<services::StoredEvent> Stored(std::string_view kind, std::string_view name = {}) {
        std::vector<services::StoredEvent> out;
        for (auto& e : KitStartup::Services()->analytics().store().All()) {
            if (e.kind == kind && (name.empty() || e.name == name)) out.push_back(std::move(e));
        }
        return out;
    }

    // Declared first and so destroyed last, after the store and the engine that work on files
    // inside it.
    services_test::TempDir tmp_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    fs::path savedData_, savedContent_;
};

TEST_F(SDKManagerTest, AttributionEventsAreStoredUnderTheirNamesWithNoValues) {
    StartServices();
    MakeFronts();
    // The list doubles as the expected result: names are pushed in this order and must be stored
    // in it. No frame has run yet, so analytics has had no chance to become ready.
    const std::vector<std::string> names = {"completed_level_3",
                                            std::string(TW_Config::AF_INTER_ELIGIBLE),
                                            std::string(TW_Config::AF_INTER_API_CALLED),
                                            std::string(TW_Config::AF_INTER_DISPLAYED),
                                            "af_inters_displayed_4_times",
                                            std::string(TW_Config::AF_REWARD_ELIGIBLE),
                                            std::string(TW_Config::AF_REWARD_API_CALLED),
                                            std::string(TW_Config::AF_REWARD_DISPLAYED)};
    eng::Log::Capture log;
    for (const std::string& name : names) SDKManager::PushAFEvent(name);

    std::vector<std::string> stored;
    for (const auto& e : Stored(services::kKindAttribution)) {
        stored.push_back(e.name);
        EXPECT_TRUE(e.params.empty()) << e.name;
    }
    // Comparing whole vectors catches a missing, an extra and a reordered event alike.
    EXPECT_EQ(stored, names) << "sent at once, also before the analytics service is ready";
    for (const std::string& name : names)
        EXPECT_TRUE(log.Contains(std::string(TW_Utils::LOG_PREFIX) + "af_sendEvent " + name));
    EXPECT_TRUE(Stored(services::kKindAnalytics).empty()) << "attribution events are not analytics events";
}

TEST_F(SDKManagerTest, AOncePerInstallationEventIsGuardedByAFlagNamedLikeIt) {
    StartServices();
    MakeFronts();
    // With the services started before the fronts, one frame is enough for FirebaseManager to
    // report ready.
    Frames(1);
    ASSERT_TRUE(FirebaseManager::IsReady());
    struct Case {
        const char* name;
        // nullopt leaves the key unset, which is a different start from a stored 0, though both
        // lead to sending.
        std::optional<int> flag;  // before
        bool sent;
    };
    const Case cases[] = {
        {"Step_Flip_Page", std::nullopt, true},
        {"Collection_Check", 1, false},
        {"Dollhouse_tap", 2, true},  // only 1 reads as set
        {"Favor_story", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.flag) eng::Prefs::SetInt(c.name, *c.flag);
        // For Dollhouse_tap the flag starts at 2, which is not 1, so the first call sends and
        // writes 1, and the second call finds 1 and returns false. Collection_Check starts at 1,
        // so both calls return false and no event is stored.
        EXPECT_EQ(SDKManager::AddTrackingEventOnce(c.name), c.sent);
        EXPECT_FALSE(SDKManager::AddTrackingEventOnce(c.name)) << "never twice";
        EXPECT_EQ(eng::Prefs::GetInt(c.name), 1);
        EXPECT_EQ(Stored(services::kKindAnalytics, c.name).size(), c.sent ? 1u : 0u);
    }
}

TEST_F(SDKManagerTest, StartingTurnsOnTheSecondAnalyticsOnlyWhenTheServicesRun) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "services running" : "no services");
        // The framework has already run SetUp() once, so each pass takes that fixture down and
        // builds a new one. The last pass leaves a complete fixture for the framework's own
        // TearDown().
        TearDown();
        SetUp();
        if (running) StartServices();
        // Opened before the fronts are made, so that lines logged while they start are caught.
        eng::Log::Capture log;
        MakeFronts();
        Frames(1);
        if (running) {
            EXPECT_TRUE(KitStartup::Services()->analytics().secondAnalyticsStarted());
            EXPECT_TRUE(log.Contains(std::string(TW_Utils::LOG_PREFIX) + "Attribution ad revenue module started"));
        } else {
            EXPECT_TRUE(log.ContainsPart("the second analytics service and the ad-revenue module stay off"));
            // Without services there is no event store to look into, so the log line is the
            // evidence that the event was dropped.
            SDKManager::PushAFEvent("completed_level_1");
            EXPECT_TRUE(log.ContainsPart("event completed_level_1 is dropped"));
        }
    }
}

TEST_F(SDKManagerTest, ImpressionRecordsKeepTheSixParametersInOrder) {
    struct Case {
        const char* name;
        ImpressionData record;
        ojson params;
    };
    // App-open amounts are given in millionths of the currency unit: 2500 / 1,000,000 gives the
    // value 0.0025. The mediation amount is passed through as it is, with USD as its currency.
    const Case cases[] = {
        {"mediation", ImpressionData::FromMediation("network_a", "unit-inter-1", "INTER", 0.0125),
         ojson{{"ad_platform", ImpressionData::MEDIATION_PLATFORM},
               {"ad_source", "network_a"},
               {"ad_unit_name", "unit-inter-1"},
               {"ad_format", "INTER"},
               {"value", 0.0125},
               {"currency", "USD"}}},
        {"app-open", ImpressionData::FromAppOpen("open_source", "source-7", 2500, "EUR"),
         ojson{{"ad_platform", ImpressionData::APP_OPEN_PLATFORM},
               {"ad_source", "open_source"},
               {"ad_unit_name", "source-7"},
               {"ad_format", "Open Ads"},
               {"value", 0.0025},
               {"currency", "EUR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the dumped text makes key order and number formatting part of the check,
        // besides the values.
        EXPECT_EQ(c.record.Params().dump(), c.params.dump());
    }
}

TEST_F(SDKManagerTest, RevenueReportsCarryTheirDictionariesAndALogLine) {
    StartServices();
    MakeFronts();
    struct Case {
        const char* name;
        services::AdRevenueReport report;
        ojson params;
        std::string line;
    };
    // The two sources fill the dictionary differently. Mediation lists unit, type and placement,
    // while app-open carries the impression parameters with the value as the text "1.5", plus an
    // ad_type that repeats the format. An empty line means the log is not checked for that case.
    const Case cases[] = {
        {"mediation", AdRevenue::Mediation("network_a", "unit-banner", "BANNER", "home", 0.002),
         ojson{{"network", "network_a"},
               {"network_type", "mediation"},
               {"revenue", 0.002},
               {"currency", "USD"},
               {"dictionary", {{"ad_unit", "unit-banner"}, {"ad_type", "BANNER"}, {"placement", "home"}}}},
         "==> Log ads revenue: NetworkName: network_a - NetworkType: mediation - Revenue: 0.002 - Currency: USD - "
         R"(Dictionary: {"ad_unit":"unit-banner","ad_type":"BANNER","placement":"home"})"},
        {"app-open", AdRevenue::AppOpen(ImpressionData::FromAppOpen("open_source", "source-7", 1500000, "USD")),
         ojson{{"network", "open_source"},
               {"network_type", "app_open"},
               {"revenue", 1.5},
               {"currency", "USD"},
               {"dictionary",
                {{"ad_platform", ImpressionData::APP_OPEN_PLATFORM},
                 {"ad_source", "open_source"},
                 {"ad_unit_name", "source-7"},
                 {"ad_format", "Open Ads"},
                 {"value", "1.5"},
                 {"currency", "USD"},
                 {"ad_type", "Open Ads"}}}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::Capture log;
        // The store keeps its records between cases, so each case counts from what is already
        // there: 0 before the first, 1 before the second.
        const std::size_t before = Stored(services::kKindAdRevenue).size();
        SDKManager::ReportAdRevenue(c.report);
        const auto stored = Stored(services::kKindAdRevenue);
        ASSERT_EQ(stored.size(), before + 1);
        EXPECT_EQ(stored.back().params.dump(), c.params.dump());
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

// Covers the waiting path of ReportAppOpenPaid(): revenue is stored straight away, while the
// analytics event is tried again after waits of 2, 4 and 8 s until the service is ready.
TEST_F(SDKManagerTest, AnAppOpenImpressionBeforeReadinessIsTriedAgainWithDoublingWaits) {
    // The fronts come up before the services, so the analytics service is not ready.
    MakeFronts();
    Frames(1);
    ASSERT_FALSE(FirebaseManager::IsReady());
    StartServices();
    SDKManager& sdk = *SDKManager::Instance();
    const double paidAt = eng::Time::timeAsDouble();
    sdk.ReportAppOpenPaid(ImpressionData::FromAppOpen("open_source", "source-7", 1000, "USD"));
    EXPECT_EQ(Stored(services::kKindAdRevenue).size(), 1u) << "the revenue goes at once";

    // Tries at +2, +6 and +14 s; the service becomes ready at +7 s, so the third try sends it.
    StepToGameTime(paidAt + 7);
    // Runs the readiness check by hand, because the one made with the fronts found no services.
    // The frame after it lets the result arrive.
    FirebaseManager::Instance()->CheckDependencies();
    Frames(1);
    ASSERT_TRUE(FirebaseManager::IsReady());
    StepToGameTime(paidAt + 13.5);
    // The service has been ready since +7 s and still nothing is stored: becoming ready does not
    // send the event, the next scheduled try does.
    EXPECT_TRUE(Stored(services::kKindAnalytics, ImpressionData::EVENT_NAME).empty());
    StepToGameTime(paidAt + 14.5);
    const auto sent = Stored(services::kKindAnalytics, ImpressionData::EVENT_NAME);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["ad_format"], "Open Ads");
    // Further doubling would have put tries at +30 and +62 s, so stepping to +120 s would show a
    // retry that went on after success.
    StepToGameTime(paidAt + 120);
    EXPECT_EQ(Stored(services::kKindAnalytics, ImpressionData::EVENT_NAME).size(), 1u) << "sent once";

    // Once ready, the next one goes at once.
    sdk.ReportAppOpenPaid(ImpressionData::FromAppOpen("open_source", "source-7", 1000, "USD"));
    // No frame runs between the call and this check, so the second event must have been stored
    // inside the call.
    EXPECT_EQ(Stored(services::kKindAnalytics, ImpressionData::EVENT_NAME).size(), 2u);
}

}  // namespace
}  // namespace TallowindSDK
