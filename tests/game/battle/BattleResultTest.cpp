// The end of a battle on the real content, reached through the driver's battle command: the
// reward of a win with the rewarded advertisement watched or cut short, what each rank shows and
// when, the doll lowered for the medium rectangle, the banner clear of the rectangle on every
// window shape, and which set each doll's line comes from.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleResultUI.h"
#include "game/battle/BgSplit.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/localization/Localization.h"
#include "game/shell/AnimateText.h"
#include "game/shell/LookPicture.h"
#include "game/shell/RewardView.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "tests/game/battle/BattleProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;
using TallowindSDK::MediationManager;
using TallowindSDK::services::AdFormat;

GameHarness::Options Options(int width = 540, int height = 960) {
    GameHarness::Options o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.adsJson = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1})";
    return o;
}

bool Click(GameHarness& game, const std::string& path) { return game.Command("click " + path).value("ok", false); }

bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Plays battles, each left on its result, until one ends with `rank`; that battle's record.
ojson PlayUntilRank(GameHarness& game, int rank, int tries) {
    for (int i = 0; i < tries; ++i) {
        const ojson answer = game.Command("battle 1 stay");
        if (!answer.value("ok", false)) return answer;
        if (answer["battles"][0]["rank"] == rank) return answer["battles"][0];
    }
    return ojson{{"ok", false}, {"error", fmt::format("no battle of rank {} in {}", rank, tries)}};
}

BattleResultUI* Result() {
    const BattleController* battle = BattleController::Instance();
    return battle ? battle->ResultUI() : nullptr;
}

bool RewardOpen() {
    const UIManager* ui = UIManager::Instance();
    return ui && Shown(ui->RewardView());
}

// Closes a win's reward unanswered, as its close button does.
bool CloseReward(GameHarness& game) {
    if (!RewardOpen()) return true;
    RewardView* view = UIManager::Instance()->RewardView();
    if (!game.StepUntil([&] { return view->IsAllowClick(); }, 2)) return false;
    view->OnClickHide(false);
    return game.StepUntil([] { return !RewardOpen(); }, 2);
}

// A picture's rectangle on screen in pixels from the bottom left: low corner, high corner.
struct ScreenRect {
    float x0, y0, x1, y1;
    bool Meets(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

ScreenRect RectOf(const eng::Component& c) {
    const auto* rect = dynamic_cast<const eng::RectTransform*>(c.transform());
    const auto corners = rect->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

TEST(BattleResultTest, AWinPaysTwoHundredOnlyForAWatchedAdvertisement) {
    GameHarness game(Options());
    game.PrepareProfile(battle_test::kPastLevelOne);
    const ojson won = PlayUntilRank(game, 1, 8);
    ASSERT_FALSE(won.contains("error")) << won.dump();
    ASSERT_TRUE(RewardOpen()) << "a win opens the reward";
    RewardView* view = UIManager::Instance()->RewardView();
    ASSERT_TRUE(game.StepUntil([&] { return view->IsAllowClick(); }, 2));
    const int before = UserData::Coin();

    // Cut short, the advertisement pays nothing and the choice stays open.
    ASSERT_TRUE(Click(game, "type:RewardView._btnDouble"));
    ASSERT_TRUE(game.WatchFullScreenAd(false, 10));
    game.Step(2);
    EXPECT_EQ(UserData::Coin(), before);
    ASSERT_TRUE(RewardOpen());

    // Watched to the end, it pays twice the claim and the view closes.
    ASSERT_TRUE(game.StepUntil([] { return MediationManager::Instance()->RewardAd()->IsReady(); }, 5));
    ASSERT_TRUE(Click(game, "type:RewardView._btnDouble"));
    ASSERT_TRUE(game.WatchFullScreenAd(true, 30));
    ASSERT_TRUE(game.StepUntil([] { return !RewardOpen(); }, 5));
    EXPECT_EQ(UserData::Coin(), before + 2 * RewardView::BATTLE_REWARD_VALUE);

    // Back on the home screen the counter shows what was paid.
    ASSERT_TRUE(Click(game, "type:BattleResultUI._btnPlayStory"));
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // The interstitial asked for on the way out is closed at once.
            if (game.ads()->IsFullScreenShowing()) game.ads()->CloseFullScreen();
            const GameManager* gm = GameManager::Instance();
            const UIManager* ui = UIManager::Instance();
            return GameController::Instance() && gm && gm->IsHome() && ui && !ui->IsShowSplash();
        },
        20));
    game.Step(2);
    const eng::GameObject* counter = eng::GameObject::Find("TextCoin");
    ASSERT_TRUE(counter && counter->GetComponent<eng::Text>());
    EXPECT_EQ(counter->GetComponent<eng::Text>()->text(), AnimateText::FormatValue(UserData::Coin()));
}

// The result's "save picture": the player's doll as she stands, framed, in the pictures folder.
TEST(BattleResultTest, SavePictureKeepsThePlayersDollAsSheStands) {
    const wt_test::TempFolder pictures("pictures");
    const wt_test::ScopedEnv folder("XDG_PICTURES_DIR", (pictures / "Pictures").string());
    GameHarness game(Options());
    game.PrepareProfile(battle_test::kPastLevelOne);
    ASSERT_TRUE(game.Command("battle 1 stay").value("ok", false));
    ASSERT_TRUE(CloseReward(game));
    ASSERT_TRUE(game.StepUntil([] { return Result() && Result()->IsDone(); }, 10));
    ASSERT_TRUE(Click(game, "BtnSavePicture"));
    const auto files = wt_test::TempFolder::List(pictures / "Pictures");
    ASSERT_EQ(files.size(), 1u);
    const auto picture = eng::PixelImage::LoadPNG(pictures / "Pictures" / files.front());
    ASSERT_TRUE(picture) << "a valid PNG";
    ASSERT_EQ(picture->width(), LookPicture::WIDTH);
    int doll = 0;  // pixels of the window that are not its bare paper
    const eng::Color paper = *eng::Color::FromHex("#FDE3EC");
    for (int y = LookPicture::PHOTO_Y; y < LookPicture::PHOTO_Y + LookPicture::PHOTO_H; y += 4) {
        for (int x = LookPicture::PHOTO_X; x < LookPicture::PHOTO_X + LookPicture::PHOTO_W; x += 4) {
            const eng::Color c = picture->Pixel(x, y);
            doll += std::abs(c.r - paper.r) + std::abs(c.g - paper.g) + std::abs(c.b - paper.b) > 0.15f;
        }
    }
    EXPECT_GT(doll, 3000) << "the doll fills the window";
}

// The plain layout: the banner half a second in, then the buttons 3 s later (3.5 s on a win,
// with confetti and the reward). Coins move only when the reward is answered.
TEST(BattleResultTest, EachRankShowsItsBannerThenTheButtonsAndOnlyAWinCelebratesAndPays) {
    GameHarness game(Options());
    game.PrepareProfile(battle_test::kPastLevelOne);
    ASSERT_TRUE(game.Command("battle 1 stay").value("ok", false));
    ASSERT_TRUE(CloseReward(game));
    eng::Prefs::SetInt("show_mrec_MAX", 0);
    BattleResultUI* result = Result();
    ASSERT_TRUE(result && result->Buttons() && result->Confeti());
    const int coins = UserData::Coin();

    struct Case {
        int rank;
        bool celebrates;
        float buttonsAfterBanner;
    };
    for (const Case& c : {Case{0, false, 3.0f}, Case{2, false, 3.0f}, Case{1, true, 3.5f}}) {
        SCOPED_TRACE(fmt::format("rank {}", c.rank));
        result->Confeti()->Stop();
        result->Confeti()->Clear();
        result->ShowBattleResult(c.rank);
        eng::Image* banner = result->TempBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->sprite(), Localization::Instance()->GetBannerSprite(c.rank));
        EXPECT_EQ(result->Confeti()->isPlaying(), c.celebrates);
        EXPECT_FALSE(result->IsDone());
        game.Step(0.4);
        EXPECT_FALSE(Shown(banner));
        game.Step(0.2);
        EXPECT_TRUE(Shown(banner));
        game.Step(c.buttonsAfterBanner - 0.2);
        EXPECT_FALSE(result->IsDone());
        EXPECT_FALSE(RewardOpen());
        game.Step(0.2);
        EXPECT_TRUE(result->IsDone());
        EXPECT_TRUE(result->Buttons()->interactable());
        EXPECT_EQ(RewardOpen(), c.celebrates);
        EXPECT_EQ(UserData::Coin(), coins);
    }
}

// With "show_mrec_MAX" the doll goes down and shrinks first; the banner of the rectangle's
// layout and the rectangle come up half a second after it has arrived.
TEST(BattleResultTest, TheMediumRectangleLayoutMovesTheDollBeforeTheBanner) {
    GameHarness game(Options());
    game.PrepareProfile(battle_test::kPastLevelOne);
    ASSERT_TRUE(game.Command("battle 1 stay").value("ok", false));
    ASSERT_TRUE(CloseReward(game));
    BattleResultUI* result = Result();
    ModelController* doll = BattleController::Instance()->CurrentModel();
    ASSERT_TRUE(result && doll);
    const std::string mrec = MediationManager::Instance()->MREC_ID();

    for (const bool withMrec : {true, false}) {
        SCOPED_TRACE(withMrec ? "show_mrec_MAX on" : "show_mrec_MAX off");
        // Every rectangle request is ignored while the switch is off: hide it first.
        eng::Prefs::SetInt("show_mrec_MAX", 1);
        AppOpenAdManager::Instance()->ShowMrectInStory(false);
        eng::Prefs::SetInt("show_mrec_MAX", withMrec ? 1 : 0);
        doll->transform()->SetLocalPosition({0, 0, 0});
        doll->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        game.Step(0.5);
        ASSERT_FALSE(game.ads()->IsMRecVisible(mrec));

        result->ShowBattleResult(2);
        eng::Image* banner = result->TempBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner, withMrec ? result->BannerMrec() : result->Banner());
        game.Step(0.4);
        EXPECT_FALSE(Shown(banner));
        if (withMrec) {
            EXPECT_LT(doll->transform()->localPosition().y, 0.0f) << "on its way down";
            game.Step(0.65);
            EXPECT_NEAR(doll->transform()->localPosition().y, BattleController::DOLL_MREC_POS.y, 1e-3f);
            EXPECT_NEAR(doll->transform()->localScale().x, BattleResultUI::MREC_DOLL_SCALE, 1e-3f);
            game.Step(0.4);
            EXPECT_FALSE(Shown(banner)) << "the banner waits half a second after the doll";
            EXPECT_FALSE(game.ads()->IsMRecVisible(mrec));
            game.Step(0.2);
        } else {
            game.Step(0.2);
            EXPECT_EQ(doll->transform()->localPosition(), (eng::Vector3{0, 0, 0}));
            EXPECT_FLOAT_EQ(doll->transform()->localScale().x, 1.5f);
        }
        EXPECT_TRUE(Shown(banner));
        EXPECT_EQ(MediationManager::Instance()->IsShowingMrec, withMrec);
        game.Step(4);
        EXPECT_TRUE(result->IsDone());
    }
}

// Once picked, the halves come back for the battle as backgrounds: their select buttons stay
// away.
TEST(BattleResultTest, TheHalvesComeBackForTheBattleWithoutTheirSelectButtons) {
    GameHarness game(Options());
    game.PrepareProfile(battle_test::kPastLevelOne);
    ASSERT_TRUE(game.Command("battle 1 stay").value("ok", false));
    for (::BgSplit* half : BattleController::Instance()->BgSplits()) {
        ASSERT_TRUE(half && half->BtnSelect());
        half->gameObject()->SetActive(true);
        half->SetupBattleBackground(nullptr);
        game.Frames(2);
        EXPECT_FALSE(Shown(half->BtnSelect())) << half->gameObject()->name();
    }
}

// On every window shape the game is played in, the banner stands on screen, clear of the medium
// rectangle and of the buttons.
class BattleBannerShapeTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BattleBannerShapeTest, TheBannerStaysClearOfTheMediumRectangle) {
    const auto [width, height] = GetParam();
    GameHarness game(Options(width, height));
    game.PrepareProfile(battle_test::kPastLevelOne);
    const ojson answer = game.Command("battle 1 stay");
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    BattleResultUI* result = Result();
    ASSERT_TRUE(result && result->TempBanner() && Shown(result->TempBanner()));
    const std::string mrec = MediationManager::Instance()->MREC_ID();
    // A win's reward hides the rectangle while it is open; closing it brings the rectangle back.
    ASSERT_TRUE(CloseReward(game));
    ASSERT_TRUE(game.StepUntil([&] { return game.ads()->IsMRecVisible(mrec); }, 2)) << "the rectangle shows";

    const auto& device = game.engine().Service<eng::GraphicsDevice>();
    const float w = static_cast<float>(device.screenWidth()), h = static_cast<float>(device.screenHeight());
    const float k = w / TallowindSDK::services::AdNetwork::kScreenWidthPoints;
    ScreenRect ad{};
    for (const auto& v : game.ads()->Views()) {
        if (v.format != AdFormat::MRec || v.unit != mrec) continue;
        ad = {v.x * k, h - (v.y + v.height) * k, (v.x + v.width) * k, h - v.y * k};
    }
    ASSERT_GT(ad.x1, ad.x0);

    const ScreenRect banner = RectOf(*result->TempBanner());
    SCOPED_TRACE(fmt::format("banner {}..{} x {}..{}, rectangle {}..{} x {}..{}", banner.x0, banner.x1, banner.y0,
                             banner.y1, ad.x0, ad.x1, ad.y0, ad.y1));
    EXPECT_FALSE(banner.Meets(ad));
    EXPECT_GE(banner.x0, 0.0f);
    EXPECT_LE(banner.x1, w);
    EXPECT_GE(banner.y0, 0.0f);
    EXPECT_LE(banner.y1, h);
    for (const eng::Button* button : {result->BtnPlayStory(), result->BtnReplay()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(banner.Meets(RectOf(*button))) << button->gameObject()->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleBannerShapeTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{540, 1170}, std::pair{768, 1024},
                                           std::pair{800, 800}, std::pair{1280, 720}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

// One counter serves both speakers: the opponent speaks set n, the player set n + 1, and the
// count wraps from 10 to 1.
TEST(BattleResultTest, TheOpponentSpeaksSetNAndThePlayerSetNPlusOne) {
    GameHarness game(Options());
    auto profile = battle_test::kPastLevelOne;
    profile["CurrentDialogSet"] = 9;
    game.PrepareProfile(profile);
    const ojson answer = game.Command("battle 3");
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    const std::vector<std::vector<std::string>> expected{
        {"BattleDialog/Bot9", "BattleDialog/Player10"},
        {"BattleDialog/Bot1", "BattleDialog/Player2"},
        {"BattleDialog/Bot3", "BattleDialog/Player4"},
    };
    ASSERT_EQ(answer["battles"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(answer["battles"][i]["lines"], ojson(expected[i])) << "battle " << i + 1;
    EXPECT_EQ(UserData::CurrentDialogSet(), 5);
}

}  // namespace
