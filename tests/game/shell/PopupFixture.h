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
#include "engine/platform/Network.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibration.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/support/InterfaceFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

namespace popuptest {

constexpr double kStep = 0.05;
constexpr const char* TOAST_PATH = "Views/Toast";

// A small interface scene on a fixed clock over the real content: an overlay canvas with the
// home screen's top layer and its UIManager, the label table, an event system fed by the tests'
// taps, and a boot object kept idle (its pause, doll-house flag and events are used, not its boot sequence).
// Every run gets a fresh preference store.
class PopupFixture : public ::testing::Test {
protected:
    PopupFixture()
        : world_({.step = kStep,
                  .folderTag = "popup",
                  .resetStatics =
                      [] {
                          ResetSingletons();
                          eng::Network::SetReachableOverride(std::nullopt);
                          TallowindSDK::MediationManager::IsSkipResumeAds = false;
                      }}),
          engine_(&world_.engine()) {
        eng::GameObject* boot = eng::GameObject::Create("GameManager");
        boot->SetActive(false);
        gameManager_ = boot->AddComponent<GameManager>();
        gameManager_->SetEnabled(false);
        boot->SetActive(true);

        events_ = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        events_->SetReadsInput(false);

        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/Localization"));
        home_ = Build(HomeJson());
        ui_ = home_ ? home_->GetComponent<UIManager>() : nullptr;
        layer_ = home_ ? home_->transform()->Find("Canvas/OverLayTop") : nullptr;
        engine_->Frame();
        eng::Vibration::ResetCount();
        TallowindSDK::MediationManager::IsSkipResumeAds = false;
    }

    void SetUp() override {
        ASSERT_NE(ui_, nullptr);
        ASSERT_NE(layer_, nullptr);
    }

    static void ResetSingletons() {
        UIManager::Reset();
        GameManager::Reset();
        Localization::Reset();
        SFXManager::Reset();
        LanguageEvent::languageEventManager.reset();
    }

    // The home screen's layers as the launchers see them: a 1080 x 1920 reference canvas whose top
    // layer takes the views and the toasts.
    static nlohmann::json HomeJson() {
        using nlohmann::json;
        json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        json top = {{"name", "OverLayTop"}, {"id", "top"}, {"layer", 5}, {"transform", stretch}};
        json canvas = {{"name", "Canvas"},
                       {"layer", 5},
                       {"transform", {{"type", "RectTransform"}}},
                       {"components",
                        {{{"type", "Canvas"}, {"_renderMode", "ScreenSpaceOverlay"}, {"_sortingOrder", 10}},
                         {{"type", "CanvasScaler"},
                          {"_uiScaleMode", "ScaleWithScreenSize"},
                          {"_referenceResolution", {1080, 1920}},
                          {"_screenMatchMode", "MatchWidthOrHeight"},
                          {"_matchWidthOrHeight", 0.5}}}},
                       {"children", {top}}};
        json manager = {{"type", "UIManager"}, {"_overLayTop", {{"ref", "top"}}}, {"_toast", TOAST_PATH}};
        return {{"name", "Home"}, {"components", {manager}}, {"children", {canvas}}};
    }

    // Builds a tree from a prefab description over the real content.
    static eng::GameObject* Build(const nlohmann::json& tree, eng::Transform* parent = nullptr) {
        return testsupport::InterfaceWorld::Build(tree, parent);
    }

    // The sound manager with the main scene's four players and one short looping track.
    void AddSound() {
        using nlohmann::json;
        json players = json::array();
        for (const char* name : {"SoundAudio", "MusicAudio", "DialogAudio", "ScriptedAudio"}) {
            json source = {{"type", "AudioSource"}, {"_playOnAwake", false}};
            if (std::string(name) == "MusicAudio") source["_loop"] = true;
            players.push_back({{"name", name}, {"id", name}, {"components", {source}}});
        }
        json manager = {{"type", "SFXManager"},
                        {"_listBg", {"sounds/sfx/Coin"}},
                        {"_soundAudio", {{"ref", "SoundAudio"}}},
                        {"_musicAudio", {{"ref", "MusicAudio"}}},
                        {"_dialogAudio", {{"ref", "DialogAudio"}}},
                        {"_scriptedAudio", {{"ref", "ScriptedAudio"}}}};
        Build({{"name", "SFXManager"}, {"components", {manager}}, {"children", players}});
        engine_->Frame();
    }

    // Opens a view as its launcher does: loaded once under the top layer, then activated, reset,
    // put on top and shown.
    template <class T>
    T* Launch(const std::string& path, T* loaded = nullptr) {
        T* view = loaded;
        if (!view) {
            eng::GameObject* go = eng::Instantiate(eng::Resources::Load<eng::Prefab>(path), layer_);
            view = go ? go->GetComponent<T>() : nullptr;
            if (!view) {
                ADD_FAILURE() << path << " did not load as its view type";
                return nullptr;
            }
        }
        view->gameObject()->SetActive(true);
        view->Reset();
        view->transform()->SetAsLastSibling();
        view->OnShow();
        return view;
    }

    void Run(double seconds) { engine_->RunFrames(static_cast<int>(std::lround(seconds / kStep))); }

    // A player's tap on the middle of an element, through the event system.
    void Tap(eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        eng::Canvas::ForceUpdateCanvases();
        auto* rect = dynamic_cast<eng::RectTransform*>(go->transform());
        ASSERT_NE(rect, nullptr) << go->name();
        const auto corners = rect->GetWorldCorners();
        const eng::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        events_->ProcessPointer(at, true, true, false);
        engine_->Frame();
        events_->ProcessPointer(at, false, false, true);
        engine_->Frame();
    }

    static eng::GameObject* Child(eng::Component* c, const std::string& path) {
        eng::Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    testsupport::InterfaceWorld world_;
    eng::Engine* engine_ = nullptr;
    GameManager* gameManager_ = nullptr;
    eng::EventSystem* events_ = nullptr;
    eng::GameObject* home_ = nullptr;
    UIManager* ui_ = nullptr;
    eng::Transform* layer_ = nullptr;
};

}  // namespace popuptest
