#include "tests/support/GameHarness.h"

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wt-harness-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)), dataDir_(MakeTempDir()) {
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = dataDir_.string();
    cl.contentDir = options_.contentDir;
    cl.fixedDt = options_.fixedDt;
    cl.seed = options_.seed;
    cl.seedGiven = true;
    cl.windowWidth = options_.screenWidth;
    cl.windowHeight = options_.screenHeight;
    if (!options_.scene.empty()) cl.scene = options_.scene;
    app_ = std::make_unique<GameApp>(cl, "wardrobe-tales");
}

GameHarness::~GameHarness() {
    driver_.reset();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::PrepareProfile(const std::map<std::string, PrefValue>& values) {
    if (booted_) {
        ADD_FAILURE() << "PrepareProfile after the game started";
        return;
    }
    eng::PreferenceStore store(dataDir_ / "prefs.db");
    for (const auto& [k, v] : values) {
        if (const int* i = std::get_if<int>(&v)) store.SetInt(k, *i);
        else store.SetString(k, std::get<std::string>(v));
    }
}

bool GameHarness::Boot() {
    if (booted_) return true;
    booted_ = true;
    return app_->Boot();
}

eng::Engine& GameHarness::engine() {
    Boot();
    return app_->engine();
}

eng::PreferenceStore& GameHarness::prefs() {
    Boot();
    return app_->prefs();
}

void GameHarness::Frames(int n) {
    Boot();
    for (int i = 0; i < n; ++i) app_->Frame();
}

void GameHarness::Step(double seconds) {
    Frames(static_cast<int>(std::ceil(seconds / options_.fixedDt - 1e-9)));
}

bool GameHarness::StepUntil(const std::function<bool()>& pred, double maxSeconds) {
    Boot();
    const int maxFrames = static_cast<int>(std::ceil(maxSeconds / options_.fixedDt));
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        app_->Frame();
    }
    return pred();
}

nlohmann::ordered_json GameHarness::Command(const std::string& line) {
    if (!Boot()) return nlohmann::ordered_json{{"ok", false}, {"error", "the game did not start"}};
    if (!driver_) driver_ = std::make_unique<Driver>(*app_);
    return driver_->Handle(line);
}

eng::GameObject* GameHarness::Find(const std::string& nameOrPath) {
    Boot();
    return eng::GameObject::Find(nameOrPath);
}
