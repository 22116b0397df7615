// Every screen fits: the rectangles on screen, found through the harness as the screen shows them,
// stay on the screen and clear of the banner and the medium rectangle. One booted game per window
// shape and language plays a level through the driver (dressing, makeup, the stage, the diary, the
// story-complete card, the advertisements) and opens every popup of the home screen.
// With WT_LAYOUT_SHOTS=DIR each checked screen is also saved there as a picture.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/MkCheeks.h"
#include "game/shell/Popup.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "sdk/services/ConsentService.h"
#include "tests/support/GameHarness.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using TallowindSDK::MediationManager;
using TallowindSDK::services::AdNetwork;
using TallowindSDK::services::ConsentService;

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  // screen pixels, origin bottom left
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Empty() const { return x1 - x0 < 1 || y1 - y0 < 1; }
    void Clip(const Box& o) {
        x0 = std::max(x0, o.x0);
        y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1);
        y1 = std::min(y1, o.y1);
    }
    bool Overlaps(const Box& o, float slack) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
    bool Inside(const Box& o, float slack) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

std::string Describe(const Box& b) { return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", b.x0, b.y0, b.x1, b.y1); }

std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name();
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool Under(const eng::GameObject* go, const eng::GameObject* root) {
    for (const eng::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

bool UnderNamed(const eng::GameObject* go, const std::string& name) {
    for (const eng::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->name() == name) return true;
    return false;
}

// Drawn: active and not faded out by a group above it.
bool Visible(const eng::GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    for (const eng::Transform* t = go->transform(); t; t = t->parent()) {
        if (const auto* group = t->gameObject()->GetComponent<eng::CanvasGroup>(); group && group->alpha() < 0.05f)
            return false;
    }
    return true;
}

// The screen rectangle of an interface element, through the camera that draws its canvas.
std::optional<Box> ScreenBox(const eng::RectTransform& rt) {
    const eng::Canvas* canvas = rt.gameObject()->GetComponentInParent<eng::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas) return std::nullopt;
    const eng::Camera* camera = nullptr;
    if (canvas->renderMode() != eng::Canvas::RenderMode::ScreenSpaceOverlay) {
        camera = canvas->eventCamera();
        if (!camera)
            camera = canvas->renderMode() == eng::Canvas::RenderMode::WorldSpace ? eng::Camera::main() : nullptr;
    }
    auto project = [camera](const eng::RectTransform& r) {
        Box b;
        for (const eng::Vector3& c : r.GetWorldCorners()) {
            const eng::Vector3 s = camera ? camera->WorldToScreenPoint(c) : c;
            b.Add(s.x, s.y);
        }
        return b;
    };
    // What a scroll view's mask hides is not on screen.
    Box b = project(rt);
    for (const eng::Transform* t = rt.parent(); t; t = t->parent()) {
        const auto* mask = t->gameObject()->GetComponent<eng::RectMask2D>();
        if (const auto* mrt = mask ? dynamic_cast<const eng::RectTransform*>(t) : nullptr) b.Clip(project(*mrt));
    }
    return b;
}

// The camera that draws `layer` onto the screen (the last drawn of them).
const eng::Camera* ScreenCameraFor(int layer) {
    const eng::Camera* found = nullptr;
    for (const eng::Camera* camera : eng::Camera::allCameras()) {
        if (camera->targetTexture() || !camera->gameObject()->activeInHierarchy()) continue;
        if (!(camera->cullingMask() & (1 << layer))) continue;
        if (!found || camera->depth() >= found->depth()) found = camera;
    }
    return found;
}

// The screen rectangle of a sprite, through the camera that draws it.
std::optional<Box> ScreenBox(const eng::SpriteRenderer& sprite) {
    const eng::Camera* camera = ScreenCameraFor(sprite.gameObject()->layer());
    if (!camera || !sprite.sprite() || !sprite.enabled() || sprite.color().a < 0.05f) return std::nullopt;
    Box b;
    for (const eng::Vector3& c : sprite.WorldCorners()) {
        const eng::Vector3 s = camera->WorldToScreenPoint(c);
        if (s.z <= 0) return std::nullopt;
        b.Add(s.x, s.y);
    }
    return b;
}

struct Shape {
    int w, h;
};

struct Param {
    Shape shape;
    const char* lang;
    int langId;
};

void PrintTo(const Param& p, std::ostream* os) { *os << p.shape.w << " x " << p.shape.h << ", " << p.lang; }

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
    return fmt::format("{}x{}_{}", info.param.shape.w, info.param.shape.h, info.param.lang);
}

class ScreenLayoutTest : public ::testing::TestWithParam<Param> {
protected:
    // Fractions of a pixel from scaling are not faults.
    static constexpr float kSlack = 2.0f;

    static GameHarness::Options Options(const Param& p) {
        GameHarness::Options o;
        o.screenWidth = p.shape.w;
        o.screenHeight = p.shape.h;
        o.adsJson = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1, "consentRegion": "EEA"})";
        return o;
    }

    ScreenLayoutTest() : h_(Options(GetParam())) {
        if (const char* dir = std::getenv("WT_LAYOUT_SHOTS")) shots_ = dir;
    }

    eng::GraphicsDevice& Device() { return h_.app().engine().Service<eng::GraphicsDevice>(); }

    // The banner and rectangle views on screen, in screen pixels.
    std::vector<std::pair<std::string, Box>> AdViews() {
        std::vector<std::pair<std::string, Box>> out;
        const float w = static_cast<float>(Device().screenWidth());
        const float h = static_cast<float>(Device().screenHeight());
        const float s = w / AdNetwork::kScreenWidthPoints;
        for (const auto& v : h_.ads()->Views()) {
            if (!v.visible) continue;
            Box b;
            b.Add(v.x * s, h - v.y * s);
            b.Add((v.x + v.width) * s, h - (v.y + v.height) * s);
            out.push_back({v.unit, b});
        }
        // The placeholder the home screen keeps in the banner's place covers the game as well.
        if (const UIManager* ui = UIManager::Instance()) {
            const eng::GameObject* place = ui->FakeBanner();
            const auto* rt = place ? dynamic_cast<const eng::RectTransform*>(place->transform()) : nullptr;
            if (rt && Visible(place))
                if (const auto box = ScreenBox(*rt)) out.push_back({"the banner's place", *box});
        }
        return out;
    }

    // A rectangle that must be seen whole: on screen and under no advertisement view.
    void ExpectClear(const std::string& what, const Box& box, const Box& screen,
                     const std::vector<std::pair<std::string, Box>>& ads) {
        if (box.Empty()) return;
        EXPECT_TRUE(box.Inside(screen, kSlack)) << what << " " << Describe(box) << " leaves the screen";
        for (const auto& [unit, ad] : ads)
            EXPECT_FALSE(box.Overlaps(ad, kSlack))
                << what << " " << Describe(box) << " is under " << unit << " " << Describe(ad);
    }

    void ExpectSpritesClear(const std::string& what, const eng::GameObject* root, const Box& screen,
                            const std::vector<std::pair<std::string, Box>>& ads) {
        if (!root || !root->activeInHierarchy()) return;
        for (eng::SpriteRenderer* sprite : root->GetComponentsInChildren<eng::SpriteRenderer>()) {
            if (!sprite->gameObject()->activeInHierarchy()) continue;
            if (const auto box = ScreenBox(*sprite))
                ExpectClear(what + " " + PathOf(sprite->gameObject()), *box, screen, ads);
        }
    }

    // Checks what is on screen now; `name` names it in the failures.
    void Check(const std::string& name) {
        const std::string where =
            fmt::format("{} ({} x {}, {})", name, GetParam().shape.w, GetParam().shape.h, GetParam().lang);
        SCOPED_TRACE(where);
        ++checks_;
        seen_.insert(name);
        if (!shots_.empty()) {
            std::string file = fmt::format("{}x{}_{}_{:02d}_{}", GetParam().shape.w, GetParam().shape.h,
                                           GetParam().lang, checks_, name);
            for (char& c : file)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            h_.Command("screenshot " + shots_ + "/" + file + ".png");
        }
        const Box screen{0, 0, static_cast<float>(Device().screenWidth()), static_cast<float>(Device().screenHeight())};
        const auto ads = AdViews();
        for (const auto& [unit, ad] : ads)
            EXPECT_TRUE(ad.Inside(screen, kSlack)) << unit << " " << Describe(ad) << " leaves the screen";

        // A full-screen advertisement covers the game: only its own controls count.
        if (h_.ads()->IsFullScreenShowing()) {
            eng::GameObject* overlay = eng::GameObject::Find(AdNetwork::kOverlayName);
            ASSERT_NE(overlay, nullptr);
            for (const char* part : {"Countdown", "Close"}) {
                eng::Transform* t = overlay->transform()->Find(part);
                const auto* rt = t ? dynamic_cast<const eng::RectTransform*>(t) : nullptr;
                if (!rt || !Visible(t->gameObject())) continue;
                if (const auto box = ScreenBox(*rt))
                    ExpectClear(std::string("the advertisement's ") + part, *box, screen, {});
            }
            return;
        }

        // The consent dialog: its card and controls on screen.
        const ConsentService* consent = h_.consent();
        if (consent && consent->IsFormShowing()) {
            if (eng::GameObject* form = eng::GameObject::Find(ConsentService::kFormName)) {
                for (eng::Button* b : form->GetComponentsInChildren<eng::Button>()) {
                    const auto* rt = dynamic_cast<const eng::RectTransform*>(b->transform());
                    if (rt && Visible(b->gameObject()))
                        if (const auto box = ScreenBox(*rt)) ExpectClear(PathOf(b->gameObject()), *box, screen, ads);
                }
            }
            return;
        }

        // An open popup: everything its card draws, and its buttons.
        std::vector<Popup*> open;
        for (Popup* popup : eng::FindObjectsOfType<Popup>())
            if (popup->gameObject()->activeInHierarchy()) open.push_back(popup);
        // A card popping in or out overshoots its place for a moment.
        if (std::any_of(open.begin(), open.end(), [](const Popup* p) { return !p->IsAllowClick(); })) return;
        for (Popup* popup : open) {
            const eng::CanvasGroup* card = popup->Panel();
            if (!card) continue;
            for (eng::Graphic* g : card->gameObject()->GetComponentsInChildren<eng::Graphic>()) {
                eng::GameObject* go = g->gameObject();
                if (!Visible(go) || g->color().a < 0.05f) continue;
                if (const auto* text = dynamic_cast<const eng::Text*>(g); text && text->text().empty()) continue;
                const auto* rt = dynamic_cast<const eng::RectTransform*>(go->transform());
                if (!rt) continue;
                if (const auto box = ScreenBox(*rt)) ExpectClear(PathOf(go), *box, screen, ads);
            }
        }

        // The buttons a player can reach: those of the open popups, or every one on screen.
        for (eng::Button* button : eng::FindObjectsOfType<eng::Button>()) {
            eng::GameObject* go = button->gameObject();
            if (!Visible(go) || !button->IsInteractable() || UnderNamed(go, AdNetwork::kOverlayName)) continue;
            if (!open.empty() &&
                std::none_of(open.begin(), open.end(), [go](Popup* p) { return Under(go, p->gameObject()); }))
                continue;
            const auto* rt = dynamic_cast<const eng::RectTransform*>(go->transform());
            if (!rt) continue;
            const auto* canvas = go->GetComponentInParent<eng::Canvas>();
            // World-space touch areas (the doll house's rooms) move with the camera.
            if (canvas && canvas->rootCanvas()->renderMode() == eng::Canvas::RenderMode::WorldSpace) continue;
            if (const auto box = ScreenBox(*rt)) ExpectClear(PathOf(go), *box, screen, ads);
        }
        if (!open.empty()) return;

        // The game's own stages.
        GameController* game = GameController::Instance();
        if (!game) return;
        if (const BookController* book = game->FashionBook();
            book && book->gameObject()->activeInHierarchy() && book->Interactable()) {
            for (int page = 0; page < 2; ++page) {
                const ItemSets* set = book->CurrentPage(page);
                if (!set) continue;
                for (ItemWearable* item : set->GetAllItem()) {
                    if (!item->gameObject()->activeInHierarchy() || item->IsEquiped()) continue;
                    if (const auto* sprite = item->gameObject()->GetComponent<eng::SpriteRenderer>())
                        if (const auto box = ScreenBox(*sprite))
                            ExpectClear("the book's " + PathOf(item->gameObject()), *box, screen, ads);
                }
            }
        }
        if (const MakeupKit* kit = game->MakeupKit();
            kit && kit->gameObject()->activeInHierarchy() && kit->IsEnable()) {
            // Once the case has slid up: every tool in it (those the hand holds are not).
            const eng::Transform* box = kit->transform()->Find("Case");
            EXPECT_NE(box, nullptr) << "the kit has no case";
            if (box && box->localPosition().y > -0.01f) {
                EXPECT_FALSE(box->gameObject()->GetComponentsInChildren<MkCheeks>().empty())
                    << "the open kit shows no pans";
                ExpectSpritesClear("the makeup kit", box->gameObject(), screen, ads);
            }
        }
        if (const StoryData* story = game->CurrentStory();
            story && name == "story" && story->gameObject()->activeInHierarchy()) {
            // The stage, once it has come in to play above the diary, must be seen whole.
            const eng::Transform* stage = story->transform()->Find("Stage/Background");
            const bool placed =
                glm::length(story->transform()->position() - GameManager::Instance()->_mrecStoryPos) < 0.01f;
            if (stage && placed) ExpectSpritesClear("the stage", stage->gameObject(), screen, ads);
        }
        if (name == "home" && UIManager::Instance()) {
            // Seven digits of coins on one line inside the counter.
            const eng::GameObject* panel = UIManager::Instance()->CoinPanel();
            ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the coin counter is shown at home";
            int counters = 0;
            for (eng::Text* text : panel->GetComponentsInChildren<eng::Text>()) {
                if (text->text().empty()) continue;
                ++counters;
                const auto* rt = dynamic_cast<const eng::RectTransform*>(text->transform());
                ASSERT_NE(rt, nullptr);
                const auto& lines = text->layout().lines();
                EXPECT_EQ(lines.size(), 1u) << "the coin counter \"" << text->text() << "\" wraps";
                for (const auto& line : lines)
                    EXPECT_LE(line.x + line.width, rt->rect().width + 0.5f)
                        << "the coin counter \"" << text->text() << "\" leaves its box";
            }
            EXPECT_GT(counters, 0) << "the coin counter shows no number";
        }
        if (name == "home") {
            if (const DiaryController* diary = game->DiaryBook(); diary && diary->gameObject()->activeInHierarchy())
                if (const eng::Transform* book = diary->transform()->Find("Book"))
                    ExpectSpritesClear("the diary", book->gameObject(), screen, ads);
        }
    }

    bool Home() {
        const GameManager* gm = GameManager::Instance();
        const UIManager* ui = UIManager::Instance();
        return gm && !gm->IsLoading && !gm->IsSceneLoading() && gm->IsHome() && ui && !ui->IsShowSplash() &&
               !ui->IsShowPopup && ui->Interacable && ui->BtnNextStory() &&
               ui->BtnNextStory()->gameObject()->activeInHierarchy();
    }

    // Opens a popup through its launcher, checks it once it has come up, and closes it.
    void CheckPopup(const std::string& name, const std::function<void(UIManager&)>& open) {
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        open(*ui);
        h_.Step(0.8);
        ASSERT_TRUE(ui->IsShowPopup) << name << " did not open";
        Check(name);
        for (Popup* popup : eng::FindObjectsOfType<Popup>())
            if (popup->gameObject()->activeInHierarchy()) popup->OnClickHide(false);
        ASSERT_TRUE(h_.StepUntil([ui] { return !ui->IsShowPopup; }, 3)) << name << " did not close";
        h_.Step(1.5);
    }

    GameHarness h_;
    std::string shots_;
    int checks_ = 0;
    std::set<std::string> seen_;
};

TEST_P(ScreenLayoutTest, EveryScreenStaysOnTheWindowAndClearOfTheAdvertisements) {
    const Param& p = GetParam();
    h_.PrepareProfile(
        {{"CurrentLevel", 2}, {"languageId", p.langId}, {"checkLanguage", 1}, {"IsTutMakeup", 1}, {"Coin", 1234567}});
    ASSERT_TRUE(h_.Boot());

    ASSERT_TRUE(h_.StepUntil([this] { return h_.consent() && h_.consent()->IsFormShowing(); }, 15));
    h_.Step(0.5);
    Check("consent");
    ASSERT_TRUE(h_.AnswerConsent(true));

    ASSERT_TRUE(h_.StepUntil([this] { return Home(); }, 30)) << "the home screen";
    MediationManager* front = MediationManager::Instance();
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(h_.StepUntil([this, front] { return h_.ads()->IsMRecVisible(front->MREC_ID()); }, 5));
    h_.Step(1.0);
    Check("home");

    CheckPopup("settings", [](UIManager& ui) { ui.ShowSettingView(); });
    CheckPopup("daily reward", [](UIManager& ui) { ui.ShowDailyRewardView(); });
    CheckPopup("collection", [](UIManager& ui) { ui.ShowCollectionView(); });
    CheckPopup("rate", [](UIManager& ui) { ui.ShowRateView(); });
    CheckPopup("free reward", [](UIManager& ui) { ui.ShowRewardViewInButton(0); });

    // A level played through: dressing, makeup, the stage, the diary, the story-complete card and
    // the advertisements on the way, each looked at as the run passes it.
    h_.driver().SetStateWatcher([this](const std::string& state) { Check(state); });
    const auto played = h_.Command("autoplay 1");
    h_.driver().SetStateWatcher({});
    ASSERT_TRUE(played["ok"].get<bool>()) << played.dump();
    for (const char* screen : {"dressing", "makeup", "story", "popup", "home"})
        EXPECT_TRUE(seen_.count(screen)) << screen;

    // The rewarded format, counting down and earned.
    ASSERT_TRUE(h_.StepUntil([front] { return front->RewardAd() && front->RewardAd()->IsReady(); }, 10));
    front->ShowRewarded([](bool) {});
    ASSERT_TRUE(h_.StepUntil([this] { return h_.ads()->IsFullScreenShowing(); }, 5));
    h_.Step(0.2);
    Check("rewarded advertisement, counting down");
    h_.Step(1.2);
    Check("rewarded advertisement, earned");
    ASSERT_TRUE(h_.WatchFullScreenAd(false));

    // An interstitial (asked for as the return to the game asks, so its interval does not apply).
    ASSERT_TRUE(h_.StepUntil([front] { return front->InterAd() && front->InterAd()->IsReady(); }, 10));
    front->ShowInterstitials(
        true, [](bool) {}, false);
    ASSERT_TRUE(h_.StepUntil([this] { return h_.ads()->IsFullScreenShowing(); }, 5));
    h_.Step(0.2);
    Check("interstitial advertisement");
    ASSERT_TRUE(h_.WatchFullScreenAd(false));
}

std::vector<Param> AllParams() {
    // 9:16 at three sizes, a tall phone, a small window, a square and a landscape window.
    const Shape shapes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {720, 1560}, {360, 640}, {800, 800}, {1280, 720}};
    const std::pair<const char*, int> langs[] = {{"en", 0}, {"vi", 1}, {"ru", 2}, {"es", 3}};
    std::vector<Param> out;
    for (const Shape& s : shapes)
        for (const auto& [lang, id] : langs) out.push_back({s, lang, id});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, ::testing::ValuesIn(AllParams()), ParamName);

}  // namespace
