#pragma once

#include "app/ScreenPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "sdk/services/AdNetwork.h"
#include "tests/support/GameHarness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A player on the shipped game: boots the real content on the fixed clock and touches the screen
// only through the input path, at the screen points of the objects involved.
class StoryPlayer {
public:
    explicit StoryPlayer(GameHarness::Options options = {}) : h_(std::move(options)) {}

    void Boot(const std::map<std::string, GameHarness::PrefValue>& profile = {}) {
        if (!profile.empty()) h_.PrepareProfile(profile);
        ASSERT_TRUE(h_.Boot());
    }

    GameController* Game() const { return GameController::Instance(); }
    UIManager* Ui() const { return UIManager::Instance(); }

    bool Until(const std::function<bool()>& pred, double seconds) { return h_.StepUntil(pred, seconds); }

    // The home screen is up and waits for the player (and stays so for a moment: the boot's
    // splash may still be on its way).
    bool UntilHome(double seconds = 30) {
        auto home = [this] {
            const GameManager* gm = GameManager::Instance();
            const UIManager* ui = Ui();
            const GameController* game = Game();
            eng::Button* next = ui ? ui->BtnNextStory() : nullptr;
            eng::GameObject* ribbon = game && game->DiaryBook() ? game->DiaryBook()->BtnContinueStory() : nullptr;
            // Until the splash has faded out completely.
            eng::Transform* cover = ui ? ui->transform()->Find("SplashCanvas/Splash") : nullptr;
            return cover && !cover->gameObject()->activeSelf() && gm && !gm->IsLoading && !gm->IsSceneLoading() &&
                   gm->IsHome() && ui && !ui->IsShowSplash() && !ui->IsShowPopup && ui->Interacable && next &&
                   next->gameObject()->activeInHierarchy() && next->IsInteractable() && ribbon &&
                   ribbon->activeInHierarchy();
        };
        for (double left = seconds; left > 0; left -= 0.25) {
            if (!Until(home, left)) return false;
            h_.Step(0.25);
            if (home()) return true;
        }
        return false;
    }

    void Pointer(const char* kind, eng::Vector2 p) {
        ASSERT_TRUE(h_.Command(fmt::format("{} {} {}", kind, p.x, p.y))["ok"].get<bool>());
    }
    bool Click(eng::GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        const auto p = ScreenPoint::Of(*go);
        if (!p) return false;
        return h_.Command(fmt::format("tap {} {}", p->x, p->y))["ok"].get<bool>();
    }
    static eng::Vector2 OnScreen(const eng::Vector3& world) {
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Presses on the item, holds until the hand has it, then drags it onto the doll and lets go;
    // `whileHeld` runs once the hand holds the item, before the finger moves.
    void WearItem(ItemWearable* item, const std::function<void()>& whileHeld = {}) {
        ASSERT_NE(item, nullptr);
        HandController* hand = Game()->Hand();
        ModelController* doll = Game()->CurrentModel();
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(doll, nullptr);
        const auto from = ScreenPoint::Of(*item->gameObject());
        ASSERT_TRUE(from);
        const eng::Vector2 to = OnScreen(doll->transform()->position());
        eng::Ref<ItemWearable> ref(item);
        Pointer("down", *from);
        ASSERT_TRUE(Until([&] { return hand->ItemHold() == ref.get() && hand->IsEnableDrop(); }, 2))
            << "the hand fetches it";
        if (whileHeld) whileHeld();
        for (int i = 1; i <= 12; ++i) {
            Pointer("move", *from + (to - *from) * (static_cast<float>(i) / 12));
            h_.Frames(1);
        }
        Pointer("up", to);
        ASSERT_TRUE(Until([&] { return !hand->ItemHold(); }, 2)) << "the hand lets go";
        ASSERT_TRUE(ref && ref->IsEquiped()) << "the item is on the doll";
    }

    static ItemWearable* FirstItemOnPage(const BookController& book) {
        for (int page = 0; page < 2; ++page) {
            if (const ItemSets* set = book.CurrentPage(page)) {
                for (ItemWearable* item : set->GetAllItem())
                    if (item->gameObject()->activeInHierarchy() && !item->IsLock() && !item->IsEquiped()) return item;
            }
        }
        return nullptr;
    }

    // Enters the story of the current level from the home screen and waits for the book.
    void EnterStory() {
        ASSERT_TRUE(Click(Ui()->BtnNextStory()->gameObject()));
        ASSERT_TRUE(Until([this] { return Game()->FashionBook()->Interactable(); }, 15)) << "the book comes up";
    }

    // The book's continue control, once it may be pressed.
    void ContinueFromBook() {
        BookController* book = Game()->FashionBook();
        ASSERT_TRUE(Until([book] { return book->IsContinueShown() && book->IsContinueInteractable(); }, 5));
        ASSERT_TRUE(Click(book->ContinueButton()->gameObject()));
    }

    // Closes a full-screen advertisement if one comes up within `seconds`.
    void CloseAdIfAny(double seconds) {
        TallowindSDK::services::AdNetwork* ads = h_.ads();
        ASSERT_NE(ads, nullptr);
        if (Until([ads] { return ads->IsFullScreenShowing(); }, seconds)) {
            ASSERT_TRUE(h_.WatchFullScreenAd(false));
        }
    }

    int EventCount(const std::string& name, std::string_view kind = "analytics") {
        int n = 0;
        const nlohmann::ordered_json answer = h_.Command("events");
        for (const auto& e : answer["events"]) n += e.value("name", "") == name && e.value("kind", "") == kind;
        return n;
    }

    static std::vector<std::string> Problems(const eng::Log::Capture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.level == eng::LogLevel::Error || line.text.starts_with("TW Error")) out.push_back(line.text);
        return out;
    }

    GameHarness h_;
};
