#include "app/GameApp.h"

#include "engine/assets/FindContentRoot.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {
std::atomic<bool> g_stop{false};
}

void GameApp::RequestStop() { g_stop = true; }

void RegisterAllTypes() { eng::RegisterAssetTypes(); }

GameApp::GameApp(CommandLine options, std::string argv0) : options_(std::move(options)), argv0_(std::move(argv0)) {}

GameApp::~GameApp() {
    engine_.reset();
    eng::Resources::Clear();
    eng::PlayerPrefs::SetStore(nullptr);
    prefs_.reset();
    eng::Log::SetFile({});
}

bool GameApp::Boot() {
    eng::DataFolder::Init(options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt);
    eng::Log::SetFile(eng::DataFolder::Resolve("wardrobe-tales.log"));
    prefs_ = std::make_unique<eng::PreferenceStore>();
    eng::PlayerPrefs::SetStore(prefs_.get());

    std::unique_ptr<eng::Clock> clock;
    if (options_.fixedDt) clock = std::make_unique<eng::FixedStepClock>(*options_.fixedDt);
    else clock = std::make_unique<eng::RealClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(clock));
    eng::Random::InitState(options_.seedGiven
                               ? options_.seed
                               : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    const auto root = eng::FindContentRoot(
        argv0_, options_.contentDir ? std::optional<std::filesystem::path>(*options_.contentDir) : std::nullopt);
    if (!root) {
        eng::Log::Error("The game's content folder was not found; pass --content-dir");
        return false;
    }
    eng::Resources::SetContentRoot(*root);
    RegisterAllTypes();

    if (!eng::ContentSceneLoader::LoadBuildList()) {
        eng::Log::Error("The scene list could not be read from {}", (*root / "scenes/build.json").string());
        return false;
    }
    loader_ = std::make_unique<eng::ContentSceneLoader>();
    engine_->scenes().SetLoader(loader_.get());
    const auto& scenes = engine_->scenes().buildList();
    if (scenes.empty()) {
        eng::Log::Error("The scene list is empty");
        return false;
    }
    eng::Log::Info("Wardrobe Tales starting: content {}, data {}", root->string(), eng::DataFolder::Path().string());
    return true;
}

void GameApp::StartFirstScene() {
    if (firstSceneRequested_) return;
    firstSceneRequested_ = true;
    eng::SceneManager::LoadSceneAsync(engine_->scenes().buildList().front().buildIndex);
}

void GameApp::Frame() {
    const auto start = std::chrono::steady_clock::now();
    StartFirstScene();
    engine_->Frame();
    ++framesRun_;
    const int fps = engine_->time().targetFrameRate;
    if (!options_.headless && fps > 0) {
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

int GameApp::Run() {
    while (!g_stop && !engine_->quitRequested() && (options_.frames < 0 || framesRun_ < options_.frames)) Frame();
    if (options_.dumpPrefs) std::printf("%s\n", prefs_->DumpJson(2).c_str());
    eng::Log::Info("Wardrobe Tales stopped after {} frames", framesRun_);
    return 0;
}
