/*
 * Gives each mediation test a fresh run with its own folders, preferences, engine and fake kit.
 * SetUp switches the process-wide state over to these and TearDown puts it back in an order that
 * keeps every object alive while something still uses it. A test then calls StartFront or
 * StartAll, moves time with Frames or Seconds, and reads the results from kit_, from game_ and
 * from the stored analytics events.
 */
#pragma once

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RegisterUiTypes.h"
#include "sdk/FirebaseManager.h"
#include "sdk/GameHooks.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/RegisterSdkTypes.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/services/KitServices.h"
#include "tests/sdk/Mediation/FakeMediationKit.h"
#include "tests/sdk/services/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mediation_test {

// What the formats asked of the game.
struct GameSide {
    // Both directions of the splash are kept in order, so a cover followed by an uncover reads
    // true, false. splashUp holds just the latest state, which is what the isShowSplash hook
    // reports.
    std::vector<bool> splash;  // each ShowSplash, true = cover
    bool splashUp = false;
    bool coverCompletes = true;  // false: another fade takes over and the callback never runs
    bool loading = false;
    std::vector<std::string> toasts;
    int adsBreakPlaced = 0;
};

// The mediation front on an engine with a 0.25 s fixed step, talking to a FakeMediationKit, with
// its own content root (two interstitial tiers, one rewarded tier, "ads_interval" 60, page-flip
// interstitials off), a fresh data folder and the kit's analytics service running.
class MediationFixture : public ::testing::Test {
protected:
    // These ids are repeated in the prefab that WriteContent writes, so a change to one has to be
    // made in both places.
    static constexpr const char* kInterA = "inter-a";
    static constexpr const char* kInterB = "inter-b";
    static constexpr const char* kReward = "reward-a";
    static constexpr const char* kBanner = "banner-a";
    static constexpr const char* kMrec = "mrec-a";

    void SetUp() override {
        eng::RegisterAssetTypes();
        eng::RegisterUiTypes();
        TallowindSDK::RegisterSdkTypes();
        // The old paths are read before anything is replaced, because TearDown can restore only
        // what was saved here.
        savedData_ = eng::DataFolder::Path();
        savedContent_ = eng::Resources::contentRoot();
        tmp_ = std::make_unique<services_test::TempDir>();
        // The data folder is set up before the preference store, whose database file lies inside
        // it.
        eng::DataFolder::Init(*tmp_ / "data");
        store_ = std::make_unique<eng::PreferenceStore>(*tmp_ / "data" / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        WriteContent(*tmp_ / "content");
        eng::Resources::SetContentRoot(*tmp_ / "content");
        // The cached remote config is dropped after the content root has changed, so that the next
        // read takes this fixture's variables.
        TallowindSDK::TW_Data::ResetRemoteConfig();
        ResetStatics();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(kStep));
        engine_->Service<TallowindSDK::services::KitServices>().Start({});
        // The fake has to be in place before StartFront asks for the front, or the front would be
        // made without it.
        TallowindSDK::MediationManager::UseKit(&kit_);
        BindGame();
    }

    void TearDown() override {
        // The engine goes first, while the kit, the hooks and the preference store that its
        // objects may use are still there.
        engine_.reset();
        TallowindSDK::MediationManager::UseKit(nullptr);
        TallowindSDK::GameHooks::Unbind();
        ResetStatics();
        TallowindSDK::TW_Data::ResetRemoteConfig();
        // Prefs lets go of the store before the store is destroyed, so it is not left with a
        // dangling pointer. The temporary folder goes last, after the database in it has been
        // closed.
        eng::Prefs::SetStore(nullptr);
        store_.reset();
        eng::DataFolder::Init(savedData_);
        eng::Resources::SetContentRoot(savedContent_);
        tmp_.reset();
    }

    // A fresh run: new data folder, engine and front.
    void Restart() {
        // The kit is replaced after TearDown, when the engine has taken its listeners off the old
        // events. kit_ keeps its address, so references to it held by a test stay valid, but its
        // recorded calls are gone.
        TearDown();
        kit_ = FakeMediationKit();
        game_ = GameSide();
        SetUp();
    }

    // These statics outlive the engine, so they are cleared both before and after a test.
    // Listeners are removed as well, because one left behind could call into objects of a finished
    // test.
    static void ResetStatics() {
        using namespace TallowindSDK;
        MediationManager::Reset();
        MediationManager::onAdsStateChange.RemoveAllListeners();
        MediationManager::IsSkipResumeAds = false;
        MediationManager::ToggleIsShowingAds(false);
        FirebaseManager::OnRemoteConfigFetched.RemoveAllListeners();
        FirebaseManager::onFirebaseInitSuccess.RemoveAllListeners();
        FirebaseManager::onRemoteFetchedForGame = nullptr;
        FirebaseManager::Reset();
        SDKManager::Reset();
    }

    // The fatal assertions need a function that returns void, which is why the content is written
    // here and no result is handed back.
    static void WriteContent(const std::filesystem::path& root) {
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root / "RemoteConfig" / "RemoteConfigData.json", R"({
  "type": "TW_RemoteConfig",
  "_data": [
    {"VariableName": "ads_interval", "Type": "NUMBER", "DefaultValue": "60"},
    {"VariableName": "enable_flip_ad", "Type": "BOOLEAN", "DefaultValue": "false"},
    {"VariableName": "show_mrec_MAX", "Type": "BOOLEAN", "DefaultValue": "true"},
    {"VariableName": "mediation_enable_ad", "Type": "BOOLEAN", "DefaultValue": "true"}
  ]})"));
        // The published values agree with the defaults above, so a test sees the same 60 seconds
        // and the same switches before and after a fetch.
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
            root / "data" / "RemoteConfig" / "published.json",
            R"({"ads_interval": 60, "enable_flip_ad": false, "show_mrec_MAX": true, "mediation_enable_ad": true})"));
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(root / "prefabs" / "boot" / "MediationManager.json", R"({
  "name": "MediationManager",
  "components": [
    {"type": "MediationManager",
     "INTERSTITIAL_ANDROID_ID": ["inter-a", "", "inter-b"], "INTERSTITIAL_IOS_ID": ["inter-a", "inter-b"],
     "REWARDED_ANDROID_ID": ["reward-a", ""], "REWARDED_IOS_ID": ["reward-a"],
     "BANNER_ANDROID_ID": "banner-a", "BANNER_IOS_ID": "banner-a",
     "MREC_ANDROID_ID": "mrec-a", "MREC_IOS_ID": "mrec-a",
     "_bannerPosition": "TopCenter"},
    {"type": "Interstitials"}, {"type": "Rewarded"}, {"type": "Banner"}, {"type": "Mrec"}
  ]})"));
    }

    void BindGame() {
        TallowindSDK::GameHooks hooks;
        // The lambdas hold `this`, so the hooks must be unbound before the fixture goes, as
        // TearDown does. The splash state is updated before the callback runs, and the callback
        // runs inside the call itself, so no frames are needed for a cover to complete.
        hooks.showSplash = [this](bool isEnable, std::function<void()> callBack, float) {
            game_.splash.push_back(isEnable);
            game_.splashUp = isEnable;
            if (callBack && game_.coverCompletes) callBack();
        };
        hooks.isShowSplash = [this] { return game_.splashUp; };
        hooks.showToast = [this](const std::string& message) { game_.toasts.push_back(message); };
        hooks.checkPosAdsBreak = [this] { ++game_.adsBreakPlaced; };
        hooks.isLoading = [this] { return game_.loading; };
        hooks.timeCountDownBreak = [] { return 3.0f; };
        TallowindSDK::GameHooks::Bind(std::move(hooks));
    }

    // The front made as the boot makes it, its kit up and its first frame run.
    TallowindSDK::MediationManager& StartFront() {
        TallowindSDK::MediationManager* front = TallowindSDK::MediationManager::Instance();
        EXPECT_NE(front, nullptr);
        // Start-up is finished after the front exists, so the front is there to hear the
        // notification. The frame that follows lets it act on that before the test goes on.
        kit_.FinishInitialize();
        Frames(1);
        return *front;
    }
    // The same, with the ads gate passed.
    TallowindSDK::MediationManager& StartAll() {
        TallowindSDK::MediationManager& front = StartFront();
        // Tests that look at behaviour before the gate use StartFront and make this call
        // themselves.
        front.InitOtherAds();
        return front;
    }

    void Frames(int n) { engine_->RunFrames(n); }
    // Times are rounded to the nearest step of 0.25 s: 1 s is 4 frames, while 0.3 s becomes 1
    // frame and 0.4 s becomes 2.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    static double Now() { return eng::Time::timeAsDouble(); }

    // Names come back in the store's order, and the default empty prefix matches every name of the
    // given kind. The analytics service must be running, so this cannot be called after TearDown.
    std::vector<std::string> Stored(std::string_view kind, std::string_view prefix = {}) {
        std::vector<std::string> out;
        for (const auto& e : TallowindSDK::KitStartup::Services()->analytics().store().All()) {
            if (e.kind == kind && e.name.starts_with(prefix)) out.push_back(e.name);
        }
        return out;
    }

    static constexpr double kStep = 0.25;
    // Members are destroyed from the bottom up, so the engine goes before the store, the kit and
    // the folder even when TearDown has not released it. Keep this order when adding members.
    std::unique_ptr<services_test::TempDir> tmp_;
    FakeMediationKit kit_;  // outlives the engine, which takes its listeners off
    GameSide game_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    std::filesystem::path savedData_, savedContent_;
};

}  // namespace mediation_test
