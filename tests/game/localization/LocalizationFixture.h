#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/localization/RegisterLocalizationTypes.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace loctest {

using nlohmann::json;

// A label table row per entry: {"en", "vi", "ru", "es"} texts.
inline std::string Table(const std::vector<std::vector<std::string>>& rows) {
    json data = json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) data.push_back({{"textId", i}, {"stringData", rows[i]}});
    return json{{"languageData", data}}.dump();
}

// An engine on a 0.1 s clock, a preference store and a content folder of its own that tests write
// files into, with the game's types registered.
class LocalizationFixture : public ::testing::Test {
protected:
    LocalizationFixture() {
        std::filesystem::create_directories(root_ / "content");
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        eng::SystemInfo::SetLanguageOverride("en");
        RegisterAllTypes();
        RegisterLocalizationTypes();
        eng::Resources::SetContentRoot(root_ / "content");
        Launch();
    }

    ~LocalizationFixture() override {
        engine_.reset();
        Localization::Reset();
        LanguageEvent::languageEventManager.reset();
        eng::Resources::Clear();
        eng::Prefs::SetStore(nullptr);
        store_.reset();
        eng::SystemInfo::SetLanguageOverride("");
    }

    // A new run of the game on the same profile.
    void Launch() {
        engine_.reset();
        Localization::Reset();
        LanguageEvent::languageEventManager.reset();
        eng::Resources::Clear();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(0.1));
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto file = root_ / "content" / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(file, text)) << relative;
    }

    // Builds an object from a prefab description; nullptr (with the loader's log) when it fails.
    eng::GameObject* Spawn(const json& prefab, eng::Transform* parent = nullptr) {
        const std::string path = "prefabs/P" + std::to_string(spawned_++);
        Write(path + ".json", prefab.dump());
        auto loaded = eng::Resources::Load<eng::Prefab>(path);
        return loaded ? eng::Instantiate(loaded, parent) : nullptr;
    }

    // The localization object with a label table (written to lang/Table.txt unless empty), fonts
    // and whatever else `extra` sets; started by one frame.
    Localization* StartLocalization(const std::string& table, json extra = json::object()) {
        json component = {{"type", "Localization"}};
        if (!table.empty()) {
            Write("lang/Table.txt", table);
            component["_localizeData"] = "lang/Table";
        }
        component["_listFontData"] = {"Font EN", "Font VI", "Font RU", "Font ES"};
        component.update(extra);
        json prefab = {{"name", "Localization"}};
        prefab["components"] = json::array({json{{"type", "LanguageEvent"}}, component});
        eng::GameObject* go = Spawn(prefab);
        if (!go) return nullptr;
        engine_->Frame();
        return go->GetComponent<Localization>();
    }

    void Frames(int n) { engine_->RunFrames(n); }

    wt_test::TempFolder root_{"loc"};
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    int spawned_ = 0;
};

}  // namespace loctest
