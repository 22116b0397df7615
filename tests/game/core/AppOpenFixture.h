#pragma once

// A small stage for the app-open and ads-gate tests: the kit, the local ad network and the consent
// service run, the first scene is the light demo scene instead of the main scene, and the boot
// object is a GameManager whose Start never runs (so no main scene loads and the loading screen
// is only the IsLoading flag). The boot prefab of the app-open handler and the ads gate is made
// before the remote values are fetched, as at a real launch.

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Prefs.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CheckQC.h"
#include "game/core/GameManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/KitServices.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace appopen_test {

using TallowindSDK::MediationManager;
using TallowindSDK::services::AdFormat;
using TallowindSDK::services::AdNetwork;
using TallowindSDK::services::AppOpenKit;

// The values the server answers with: the game's published values with these changes; no
// document at all makes the fetch fail.
struct Server {
    std::map<std::string, nlohmann::json> values;
    bool fails = false;
};

class AppOpenStage {
public:
    struct Setup {
        std::map<std::string, GameHarness::PrefValue> profile;
        Server server;
        std::string adsJson;
    };

    explicit AppOpenStage(const Setup& setup) : h_(Options(setup.adsJson)) {
        AppOpenAdManager::SetClock([this] { return now_; });
        h_.PrepareProfile(setup.profile);
        if (!h_.Boot()) {
            ADD_FAILURE() << "the game did not start";
            return;
        }
        ServeRemoteValues(setup.server);
        h_.Frames(1);  // the demo scene loads; the kit's fronts are made; the fetch comes later
        eng::GameObject* bootObject = eng::GameObject::Create("GameManager");
        boot_ = bootObject->AddComponent<GameManager>();
        boot_->SetEnabled(false);
        boot_->StartLoading();
        aoa_ = eng::InstantiateT<AppOpenAdManager>(eng::Resources::Load<eng::Prefab>("prefabs/boot/AppOpenAdManager"));
        EXPECT_NE(aoa_, nullptr);
        EXPECT_FALSE(eng::Prefs::HasKey("show_open_ads")) << "the remote values came before the gate was up";
    }
    ~AppOpenStage() { AppOpenAdManager::SetClock({}); }
    AppOpenStage(const AppOpenStage&) = delete;
    AppOpenStage& operator=(const AppOpenStage&) = delete;

    GameHarness& h() { return h_; }
    GameManager* boot() { return boot_; }
    AppOpenAdManager* aoa() { return aoa_; }
    CheckQC* gate() { return aoa_ ? aoa_->gameObject()->GetComponent<CheckQC>() : nullptr; }
    AdNetwork& ads() { return *h_.ads(); }

    // The clock the advertisement's expiry is measured on.
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }

    bool AppOpenShowing() { return ads().FullScreenFormat() == AdFormat::AppOpen; }
    int AppOpenLoads() { return ads().LoadCount(AppOpenKit::kTestUnitId); }
    // Steps until an app-open advertisement is on screen and its opening has been told, at most
    // `seconds`.
    bool WaitForAppOpen(double seconds = 2) {
        if (!h_.StepUntil([this] { return AppOpenShowing(); }, seconds)) return false;
        h_.Frames(1);
        return true;
    }
    // Leaves the app and comes back, then lets the resume delay pass.
    void LeaveAndReturn(double secondsAfter = 1) {
        eng::AppLifecycle::Current().SimulatePause(true);
        h_.Frames(2);
        eng::AppLifecycle::Current().SimulatePause(false);
        h_.Step(secondsAfter);
    }
    // Lets the gate run: the remote values arrive and the consent flow ends (without a form).
    void RunUntilGateDecided(double seconds = 3) {
        EXPECT_TRUE(h_.StepUntil([this] { return gate() && gate()->IsDone(); }, seconds));
    }

private:
    static GameHarness::Options Options(const std::string& adsJson) {
        GameHarness::Options o;
        o.scene = "Demo";
        o.adsJson = adsJson;
        return o;
    }

    void ServeRemoteValues(const Server& server) {
        const std::filesystem::path file = h_.dataDir() / "served-values.json";
        if (!server.fails) {
            std::ifstream in(std::string(WT_TEST_CONTENT_DIR) + "/data/RemoteConfig/published.json");
            nlohmann::json doc = nlohmann::json::parse(in);
            for (const auto& [key, value] : server.values) doc[key] = value;
            std::ofstream(file) << doc.dump();
        }
        TallowindSDK::KitStartup::Services()->remoteValues().SetDocumentFile(file);
    }

    GameHarness h_;
    GameManager* boot_ = nullptr;
    AppOpenAdManager* aoa_ = nullptr;
    std::chrono::system_clock::time_point now_{std::chrono::hours(24 * 365 * 50)};
};

}  // namespace appopen_test
