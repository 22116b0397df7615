/*
 * Runs a GameApp inside the test process and advances it one frame at a time. The constructor
 * turns the options into a command line and creates the app, but the game starts only at the first
 * Boot(), which the stepping and lookup methods call themselves, so PrepareProfile() has to come
 * before them. The advertisement and consent helpers are built from the same pieces: get the
 * service, step until its overlay shows, tap a button by its object path, step until the overlay
 * is gone.
 */
#include "tests/support/GameHarness.h"

#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "sdk/KitStartup.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/KitServices.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

GameHarness::GameHarness() : GameHarness(Options{}) {}

// Members are built in the header's declaration order, options_, ownData_, dataDir_, and the later
// ones read the earlier. Reordering those declarations would read a member that is not built yet.
GameHarness::GameHarness(Options options)
    : options_(std::move(options)),
      ownData_(options_.dataDir.empty() ? std::make_optional<wt_test::TempFolder>("harness") : std::nullopt),
      dataDir_(ownData_ ? ownData_->path() : options_.dataDir) {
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
    if (!options_.remoteConfig.empty()) cl.remoteConfig = options_.remoteConfig;
    // Written before the app is created. A failed write marks the test as failed, but construction
    // carries on, so app_ is still set for the methods that use it.
    if (!options_.adsJson.empty() &&
        !eng::FileUtil::WriteFileAtomic(dataDir_ / TallowindSDK::services::AdSettings::kFileName, options_.adsJson)) {
        ADD_FAILURE() << "ads.json could not be written into the test's data folder";
    }
    app_ = std::make_unique<GameApp>(cl, "wardrobe-tales");
}

GameHarness::~GameHarness() {
    // The driver was built on *app_, so it goes first. ownData_ is destroyed after this body,
    // which keeps the folder in place until the app has gone.
    driver_.reset();
    app_.reset();
}

void GameHarness::PrepareProfile(const std::map<std::string, PrefValue>& values) {
    if (booted_) {
        ADD_FAILURE() << "PrepareProfile after the game started";
        return;
    }
    // A local store, closed on return and so before Boot() can run.
    eng::PreferenceStore store(dataDir_ / "prefs.db");
    for (const auto& [k, v] : values) {
        if (const int* i = std::get_if<int>(&v))
            store.SetInt(k, *i);
        else
            store.SetString(k, std::get<std::string>(v));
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

// The 1e-9 absorbs division noise: a quotient of 30.0000000001 gives 30 frames, not 31, while a
// real remainder such as 30.6 still rounds up to 31. Zero seconds boots the game but runs no
// frame.
void GameHarness::Step(double seconds) { Frames(static_cast<int>(std::ceil(seconds / options_.fixedDt - 1e-9))); }

bool GameHarness::StepUntil(const std::function<bool()>& pred, double maxSeconds) {
    Boot();
    const int maxFrames = static_cast<int>(std::ceil(maxSeconds / options_.fixedDt));
    // The condition is tested before each frame, so one that already holds costs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        app_->Frame();
    }
    // Looks at the result of the last frame, which the loop has not tested.
    return pred();
}

nlohmann::ordered_json GameHarness::Command(const std::string& line) {
    if (!Boot()) return nlohmann::ordered_json{{"ok", false}, {"error", "the game did not start"}};
    if (!driver_) driver_ = std::make_unique<Driver>(*app_);
    return driver_->Handle(line);
}

Driver& GameHarness::driver() {
    Boot();
    if (!driver_) driver_ = std::make_unique<Driver>(*app_);
    return *driver_;
}

eng::GameObject* GameHarness::Find(const std::string& nameOrPath) {
    Boot();
    return eng::GameObject::Find(nameOrPath);
}

bool GameHarness::TapObject(const std::string& nameOrPath) {
    eng::GameObject* go = Find(nameOrPath);
    if (!go || !go->activeInHierarchy()) return false;
    const auto point = ScreenPoint::Of(*go);
    if (!point) return false;
    eng::InputSystem& input = engine().Service<eng::InputSystem>();
    // The point is taken once, so the release lands where the press did even if the object moves.
    // The object itself is not used after the first frame, which may destroy it.
    eng::PointerEvent e;
    e.screenPos = *point;
    e.type = eng::PointerEvent::Down;
    input.InjectPointer(e);
    app_->Frame();
    e.type = eng::PointerEvent::Up;
    input.InjectPointer(e);
    app_->Frame();
    return true;
}

TallowindSDK::services::AdNetwork* GameHarness::ads() {
    Boot();
    TallowindSDK::services::KitServices* kit = TallowindSDK::KitStartup::Services();
    return kit ? kit->adNetwork() : nullptr;
}

TallowindSDK::services::ConsentService* GameHarness::consent() {
    Boot();
    TallowindSDK::services::KitServices* kit = TallowindSDK::KitStartup::Services();
    return kit ? kit->consent() : nullptr;
}

bool GameHarness::WatchFullScreenAd(bool waitCountdown, double maxSeconds) {
    TallowindSDK::services::AdNetwork* network = ads();
    if (!network) return false;
    const std::string close = std::string(TallowindSDK::services::AdNetwork::kOverlayName) + "/Close";
    const double dt = options_.fixedDt;
    // One time budget shared by all the waits below: if the advertisement takes 10 of 30 seconds
    // to appear, 20 remain for the countdown and the closing together.
    double left = maxSeconds;
    auto stepUntil = [&](const std::function<bool()>& pred) {
        while (!pred()) {
            if (left <= 0) return false;
            app_->Frame();
            left -= dt;
        }
        return true;
    };
    if (!stepUntil([&] { return network->IsFullScreenShowing() && Find(close) != nullptr; })) return false;
    if (waitCountdown && !stepUntil([&] { return network->RewardedSecondsLeft() <= 0; })) return false;
    if (!TapObject(close)) return false;
    if (!stepUntil([&] { return !network->IsFullScreenShowing(); })) return false;
    app_->Frame();  // the closing notifications arrive in the next frame
    return true;
}

bool GameHarness::AnswerConsent(bool accept, double maxSeconds) {
    TallowindSDK::services::ConsentService* service = consent();
    if (!service) return false;
    const std::string button =
        std::string(TallowindSDK::services::ConsentService::kFormName) + "/Card/" + (accept ? "Accept" : "Refuse");
    // Unlike in WatchFullScreenAd(), each wait gets the full maxSeconds, so the default of 30
    // allows up to about 60 seconds of game time.
    if (!StepUntil([&] { return service->IsFormShowing() && Find(button) != nullptr; }, maxSeconds)) return false;
    if (!TapObject(button)) return false;
    if (!StepUntil([&] { return !service->IsFormShowing(); }, maxSeconds)) return false;
    app_->Frame();  // the answer reaches the caller in the next frame
    return true;
}
