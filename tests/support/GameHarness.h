#pragma once

#include "app/Driver.h"
#include "app/GameApp.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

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

private:
    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
    bool booted_ = false;
};
