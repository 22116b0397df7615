#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/tween/Tweening.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UserData.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/support/InterfaceFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace booktest {

constexpr double kStep = 0.0625;  // 16 frames a second, exact in binary
constexpr int kScreenW = 540;
constexpr int kScreenH = 960;

// The dressing stage over the real content, without the rest of the main scene: the main
// camera (z -65, 50 degrees) with the game's hand, the touch surface the hand slides on, the
// effects factory, the first doll at its dressing place and the shipped story book. Input goes
// through the engine's pointer like a player's. Every run has a fresh profile, at story 2 (no
// tutorial) unless a test says otherwise before the book is shown.
class BookFixture : public ::testing::Test {
protected:
    BookFixture()
        : world_({.step = kStep,
                  .width = kScreenW,
                  .height = kScreenH,
                  .folderTag = "book",
                  .resetStatics = [] { ResetSingletons(); }}),
          engine_(&world_.engine()) {
        Input().SetScreenSize(kScreenW, kScreenH);
        Input().SetWindowSize(kScreenW, kScreenH);
        eng::Random::InitState(5);
        UserData::CurrentLevel(2);

        using nlohmann::json;
        eng::GameObject* cam =
            Build({{"prefab", "prefabs/main/MainCamera"}, {"children", {{{"prefab", "prefabs/hand/Hand"}}}}});
        camera_ = cam ? cam->GetComponent<eng::Camera>() : nullptr;
        Build({{"name", "TouchSurface"},
               {"layer", Configs::LAYER_2D},
               {"transform", {{"position", {0, 0, 1}}}},
               {"components", {{{"type", "BoxCollider"}, {"_size", {80, 140, 0.1}}}}}});
        Build({{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}});
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/Localization"));
        Build({{"name", "UIManager"}, {"components", {{{"type", "UIManager"}}}}});
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/effects/ObjectsManager"));
        eng::GameObject* doll = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/dolls/Doll1"));
        if (doll) {
            doll->transform()->SetPosition({0, 15, 0});
            doll->transform()->SetLocalScale({Configs::MODEL_SCALE, Configs::MODEL_SCALE, Configs::MODEL_SCALE});
            model_ = doll->GetComponent<ModelController>();
        }
        eng::GameObject* book = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/book/Book"));
        book_ = book ? book->GetComponent<BookController>() : nullptr;
        hand_ = eng::FindObjectOfType<HandController>();
        ui_ = UIManager::Instance();
        if (model_ && book_) model_->SetupBook(book_);
        engine_->Frame();
    }

    ~BookFixture() override { TallowindSDK::MediationManager::ToggleIsShowingAds(false); }

    void SetUp() override {
        ASSERT_NE(camera_, nullptr);
        ASSERT_NE(book_, nullptr);
        ASSERT_NE(hand_, nullptr);
        ASSERT_NE(model_, nullptr);
        ASSERT_NE(ui_, nullptr);
    }

    static void ResetSingletons() {
        UIManager::Reset();
        ObjectsManager::Reset();
        CameraController::Reset();
        Localization::Reset();
        LanguageEvent::languageEventManager.reset();
    }

    static eng::GameObject* Build(const nlohmann::json& tree) { return testsupport::InterfaceWorld::Build(tree); }

    static std::vector<std::shared_ptr<eng::Prefab>> Sets(const std::vector<std::string>& names) {
        std::vector<std::shared_ptr<eng::Prefab>> sets;
        for (const std::string& n : names) sets.push_back(eng::Resources::Load<eng::Prefab>("prefabs/sets/" + n));
        return sets;
    }

    // Fills the book with the shipped sets of these names and raises it; returns once it takes
    // touches.
    void OpenBook(const std::vector<std::string>& names) {
        book_->InitBookContent(Sets(names), true, false);
        Run(BookController::SHOW_DELAY + Configs::TRANSITION_TIME + 2 * kStep);
        ASSERT_TRUE(book_->Interactable());
    }

    eng::InputSystem& Input() { return engine_->Service<eng::InputSystem>(); }
    void Run(double seconds) { engine_->RunFrames(static_cast<int>(std::lround(seconds / kStep))); }

    eng::Vector2 Screen(const eng::Vector3& world) const {
        const eng::Vector3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Pointer(eng::PointerEvent::Type type, eng::Vector2 screen) {
        Input().InjectPointer(eng::PointerEvent{type, screen});
        engine_->Frame();
    }
    void Down(eng::Vector2 at) { Pointer(eng::PointerEvent::Down, at); }
    void Move(eng::Vector2 at) { Pointer(eng::PointerEvent::Move, at); }
    void Up(eng::Vector2 at) { Pointer(eng::PointerEvent::Up, at); }

    // Below the pages, on the cover: a press there touches no item.
    eng::Vector2 Empty() const {
        const eng::Vector2 at = Screen({0.0f, -23.7f, 0.0f});
        return {std::round(at.x), std::round(at.y)};
    }
    // A press at `from` that travels by (dx, dy) pixels in one move and lifts there.
    void Swipe(eng::Vector2 from, float dx, float dy) {
        Down(from);
        Move({from.x + dx, from.y + dy});
        Up({from.x + dx, from.y + dy});
    }
    // A swipe that turns a leaf forward (to the left) or backward, and the turn's second.
    void Turn(bool forward) {
        Swipe(Empty(), forward ? -60.0f : 60.0f, 0.0f);
        Run(1.25);
    }

    ItemWearable* Item(int page, const std::string& name) const {
        ItemSets* set = book_->CurrentPage(page);
        if (set)
            for (ItemWearable* i : set->GetAllItem())
                if (i->gameObject()->name() == name) return i;
        ADD_FAILURE() << "no item " << name << " on page " << page;
        return nullptr;
    }
    eng::Vector2 At(const ItemWearable* item) const { return Screen(item->transform()->position()); }

    // A player's tap on the item, the hand's flight, a drag onto the doll and the release there.
    void Dress(ItemWearable* item) {
        ASSERT_NE(item, nullptr);
        const eng::Vector2 from = At(item);
        Down(from);
        Run(HandController::PICK_TIME + 2 * kStep);
        const eng::Vector2 doll = Screen({0, 12, 0});
        for (int i = 1; i <= 4; ++i) Move(from + (doll - from) * (static_cast<float>(i) / 4.0f));
        Run(0.5);
        Up(doll);
        Run(HandController::PUT_TIME + HandController::REST_TIME + 2 * kStep);
    }

    // Occurrences of an analytics event since the start (queued in the analytics front).
    static int Sent(const std::string& event) {
        auto* front = TallowindSDK::FirebaseManager::Instance();
        if (!front) return 0;
        const auto& list = front->ListTempEventFirebase();
        return static_cast<int>(std::count(list.begin(), list.end(), event));
    }

    testsupport::InterfaceWorld world_;
    eng::Engine* engine_ = nullptr;
    eng::Camera* camera_ = nullptr;
    BookController* book_ = nullptr;
    HandController* hand_ = nullptr;
    ModelController* model_ = nullptr;
    UIManager* ui_ = nullptr;
};

}  // namespace booktest
