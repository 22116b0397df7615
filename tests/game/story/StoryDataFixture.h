#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedEvent.h"
#include "game/story/IScriptedSequence.h"
#include "game/story/ScriptedEvent.h"
#include "game/story/StoryData.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace storytest {

using nlohmann::json;

constexpr double kStep = 0.01;
constexpr int kScreenW = 540, kScreenH = 960;

// Stands in for the story in play: counts the reports the story controller routes to it, and may
// react to each (as a script would, by firing its next event).
class ReportProbe : public StoryData {
    ENG_TYPE(ReportProbe)
public:
    void GetNextEvent() override {
        ++count;
        lastFrame = eng::Time::frameCount();
        if (onReport) onReport();
    }
    int count = 0;
    std::uint64_t lastFrame = 0;
    std::function<void()> onReport;
};

// A performer that only notes when it was asked to perform.
class TriggerProbe : public eng::Behaviour, public IScriptedEvent {
    ENG_TYPE(TriggerProbe)
public:
    struct Entry {
        std::string name;
        std::uint64_t frame;
        ScriptedEvent::SCRIPT_TYPE type;
    };
    static inline std::vector<Entry>* journal = nullptr;
    static inline std::function<void(TriggerProbe&)> onTrigger;

    void OnTrigger(const ScriptedEvent& se) override {
        if (journal) journal->push_back({gameObject()->name(), eng::Time::frameCount(), se.ScriptType});
        if (onTrigger) onTrigger(*this);
    }
    void CompleteEvent() override {}
    void StartJiggling() override {}
};

// A fixed-clock engine with a headless screen, a content folder of the test's own, a sound
// manager whose scripted channel can be watched, and a story controller whose reports go to a
// ReportProbe (the active child of the controller, as for the story in play).
class StoryFixture : public ::testing::Test {
protected:
    StoryFixture() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kScreenW, kScreenH));
        RegisterAllTypes();
        eng::ComponentRegistry::RegisterComponent<ReportProbe>();
        eng::ComponentRegistry::RegisterComponent<TriggerProbe>();
        eng::Resources::SetContentRoot(root_.path());
        store_ = std::make_unique<eng::PreferenceStore>(root_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        UserData::LanguageId(0);
        TriggerProbe::journal = &journal_;
        Spawn({{"name", "LanguageEvent"}, {"components", json::array({json{{"type", "LanguageEvent"}}})}});
        Write("Sounds/Hum", Tone(5.0));
        Write("Sounds/Click", Tone(0.5));
    }
    ~StoryFixture() override {
        TriggerProbe::journal = nullptr;
        TriggerProbe::onTrigger = nullptr;
        GameController::Reset();
        SFXManager::Reset();
        LanguageEvent::languageEventManager.reset();
        testsupport::ReleaseContentFolder();
    }

    void Write(const std::string& path, const json& content) {
        testsupport::WriteJsonAsset(root_.path(), path, content);
    }
    void WriteText(const std::string& file, const std::string& text) {
        testsupport::WriteTextAsset(root_.path(), file, text);
    }
    static json Tone(double seconds) { return testsupport::SineClip(seconds); }

    eng::GameObject* Spawn(const json& prefab, eng::Transform* parent = nullptr) {
        const std::string path = "Spawn/P" + std::to_string(spawned_++);
        Write(path, prefab);
        auto loaded = eng::Resources::Load<eng::Prefab>(path);
        return loaded ? eng::Instantiate(loaded, parent) : nullptr;
    }

    // The sound manager; `sounds` lists the effect clips by sound id (null where none).
    void AddSound(const json& sounds = json::array()) {
        auto source = [](const char* name, const char* id) {
            return json{
                {"name", name},
                {"components", json::array({json{{"type", "AudioSource"}, {"id", id}, {"_playOnAwake", false}}})}};
        };
        sfx_ = Spawn({{"name", "SFXManager"},
                      {"components", json::array({json{{"type", "SFXManager"},
                                                       {"_listSound", sounds},
                                                       {"_soundAudio", {{"ref", "sound"}}},
                                                       {"_dialogAudio", {{"ref", "dialog"}}},
                                                       {"_scriptedAudio", {{"ref", "scripted"}}}}})},
                      {"children", json::array({source("Sound", "sound"), source("Dialog", "dialog"),
                                                source("Scripted", "scripted")})}})
                   ->GetComponent<SFXManager>();
    }

    // The story controller, playing the event story, which is a probe counting the reports.
    void AddController() {
        eng::GameObject* flow =
            Spawn({{"name", "GameController"}, {"components", json::array({json{{"type", "GameController"}}})}});
        ASSERT_NE(flow, nullptr);
        engine_.Frame();
        Write(StoryData::HALLOWEEN_STORY_PATH,
              {{"name", "Probe"}, {"components", json::array({json{{"type", "ReportProbe"}}})}});
        GameController* game = flow->GetComponent<GameController>();
        game->LoadStoryHalloween();
        reports_ = dynamic_cast<ReportProbe*>(game->CurrentStory());
        ASSERT_NE(reports_, nullptr);
    }

    eng::AudioSource* Channel(const char* name) const {
        return sfx_->transform()->Find(name)->gameObject()->GetComponent<eng::AudioSource>();
    }

    int Frames(double seconds) const { return static_cast<int>(std::lround(seconds / kStep)); }
    void Run(double seconds) { engine_.RunFrames(Frames(seconds)); }
    // Runs frame by frame until `pred` holds; the seconds that took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& pred, double limit = 10) {
        for (int frames = 0; frames * kStep <= limit; ++frames) {
            if (pred()) return frames * kStep;
            engine_.Frame();
        }
        return -1;
    }

    wt_test::TempFolder root_{"storydata"};
    eng::Engine engine_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::vector<TriggerProbe::Entry> journal_;
    SFXManager* sfx_ = nullptr;
    ReportProbe* reports_ = nullptr;
    int spawned_ = 0;
};

}  // namespace storytest
