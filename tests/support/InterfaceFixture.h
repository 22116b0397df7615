#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/GraphicsDevice.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

// A small world for tests that build their own scene over the real content instead of booting
// the game: a fresh preference store in a temporary data folder, English, every type registered,
// and an engine on a fixed clock that renders headless. `resetStatics` clears what outlives an
// engine (one-instance pointers, static switches); it runs before the engine starts and again
// after it has gone, so no test sees the previous one's leftovers.
class InterfaceWorld {
public:
    struct Options {
        double step = 0.05;
        int width = 540;
        int height = 960;
        std::string folderTag = "interface";  // the data folder is "wt-<tag>-XXXXXX"
        std::function<void()> resetStatics;
    };

    explicit InterfaceWorld(Options options) : dir_(options.folderTag), resetStatics_(std::move(options.resetStatics)) {
        store_ = std::make_unique<eng::PreferenceStore>(dir_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        eng::DataFolder::Init(dir_.path());
        eng::SystemInfo::SetLanguageOverride("en");
        RegisterAllTypes();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
        if (resetStatics_) resetStatics_();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(options.step));
        EXPECT_TRUE(engine_->Service<eng::GraphicsDevice>().InitHeadless(options.width, options.height));
    }

    ~InterfaceWorld() {
        engine_.reset();
        if (resetStatics_) resetStatics_();
        eng::SystemInfo::SetLanguageOverride("");
        eng::Prefs::SetStore(nullptr);
        store_.reset();
    }

    InterfaceWorld(const InterfaceWorld&) = delete;
    InterfaceWorld& operator=(const InterfaceWorld&) = delete;

    eng::Engine& engine() { return *engine_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

    // Builds a tree written in the prefab format over the real content.
    static eng::GameObject* Build(const nlohmann::json& tree, eng::Transform* parent = nullptr) {
        auto root = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(tree.dump()));
        auto prefab = std::make_shared<eng::Prefab>(root, "test.json");
        prefab->MarkReady();
        return eng::Instantiate(prefab, parent);
    }

private:
    wt_test::TempFolder dir_;
    std::function<void()> resetStatics_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testsupport
