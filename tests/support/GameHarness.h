#pragma once

#include "app/Driver.h"
#include "app/GameApp.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace TallowindSDK::services {
class AdNetwork;
class ConsentService;
}  // namespace TallowindSDK::services

namespace eng {
class Engine;
class GameObject;
class PreferenceStore;
}  // namespace eng

// Boots the real game in-process on the fixed clock, with a fresh data folder of its own, and
// steps it frame by frame.
class GameHarness {
public:
    struct Options {
        std::string contentDir = WT_TEST_CONTENT_DIR;
        double fixedDt = 1.0 / 60.0;
        std::uint64_t seed = 1;
        int screenWidth = 540;
        int screenHeight = 960;
        std::string scene;  // the first scene's name or index; empty: the first of the list
        // Written as ads.json into the data folder before the game starts; empty: none.
        std::string adsJson;
        // The data folder to play in, kept when the harness goes (a restart on the same profile);
        // empty: a fresh folder of the harness's own, removed with it.
        std::filesystem::path dataDir;
        // The remote-values address the kit fetches from; empty: the published document.
        std::string remoteConfig;
    };
    using PrefValue = std::variant<int, std::string>;

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();

    // Writes preference values before the game starts, as a returning player's profile.
    void PrepareProfile(const std::map<std::string, PrefValue>& values);
    // Starts the game; Step() boots on first use too.
    bool Boot();

    void Step(double seconds);
    void Frames(int n);
    // Steps until pred() holds or maxSeconds of game frames have run; true when it held.
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds);

    // A test-driver command, answered as the driver answers it on standard input.
    nlohmann::ordered_json Command(const std::string& line);

    GameApp& app() { return *app_; }
    eng::Engine& engine();
    eng::PreferenceStore& prefs();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    eng::GameObject* Find(const std::string& nameOrPath);
    // The driver behind Command().
    Driver& driver();

    // Presses and releases at the object's screen position through the input path, as a player
    // would; false when the object is missing, inactive or not on screen.
    bool TapObject(const std::string& nameOrPath);

    // Advertising and consent, played like a player: waits up to maxSeconds for a full-screen
    // advertisement to come up, waits out a rewarded countdown when asked (so the reward is
    // earned), taps the close control and steps until the overlay is gone and the network's
    // notifications have arrived. False when no advertisement came or it could not be closed.
    bool WatchFullScreenAd(bool waitCountdown = true, double maxSeconds = 30);
    // Waits for the consent dialog, taps "Accept" or "Refuse" and steps until it has gone.
    bool AnswerConsent(bool accept, double maxSeconds = 30);
    // The running local ad network and consent service (null before the kit starts).
    TallowindSDK::services::AdNetwork* ads();
    TallowindSDK::services::ConsentService* consent();

private:
    Options options_;
    // The harness's own data folder when the options name none; the game goes before it.
    std::optional<wt_test::TempFolder> ownData_;
    std::filesystem::path dataDir_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
    bool booted_ = false;
};
