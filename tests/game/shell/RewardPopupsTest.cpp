#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemWearable.h"
#include "game/shell/RewardView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UIManager.h"
#include "game/shell/UnlockView.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "tests/game/shell/MainSceneFixture.h"
#include "tests/support/GameHarness.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace {

using TallowindSDK::MediationManager;

// How the player treats the rewarded advertisement a button asks for.
enum class Ad {
    None,     // the button asks for none
    Watched,  // watched to the end of its countdown
    Early,    // closed before the countdown ran out: no reward
    Missing,  // none is loaded: the request fails at once
};

const char* AdName(Ad ad) {
    switch (ad) {
        case Ad::None: return "no advertisement";
        case Ad::Watched: return "watched";
        case Ad::Early: return "closed early";
        case Ad::Missing: return "none loaded";
    }
    return "?";
}

// The main scene on its own, with a quick local ad network, every full-screen format started.
class RewardPopupsTest : public shelltest::MainSceneFixture {
protected:
    RewardPopupsTest() : MainSceneFixture(Options()) {}

    void SetUp() override {
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        mediation_ = MediationManager::Instance();
        ASSERT_NE(mediation_, nullptr);
        mediation_->InitOtherAds();
        // Both full-screen formats have an advertisement loaded.
        ASSERT_TRUE(harness_.StepUntil(
            [&] {
                return mediation_->RewardAd() && mediation_->RewardAd()->IsReady() && mediation_->InterAd() &&
                       mediation_->InterAd()->IsReady();
            },
            10));
        // After the remote values have arrived: no interval between interstitials.
        eng::Prefs::SetInt("ads_interval", 0);
    }

    static GameHarness::Options Options() {
        GameHarness::Options o = MainScene();
        o.adsJson = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1})";
        return o;
    }

    // Taps the object an editor field of the view refers to, through the input path.
    bool Tap(const std::string& field) {
        const auto answer = harness_.Command("click type:" + field);
        return answer.value("ok", false);
    }

    // The advertisement the last tap asked for, treated as the case says.
    void Play(Ad ad) {
        switch (ad) {
            case Ad::None:
                harness_.Step(0.5);
                EXPECT_FALSE(harness_.ads()->IsFullScreenShowing()) << "no advertisement was to be asked for";
                break;
            case Ad::Watched: ASSERT_TRUE(harness_.WatchFullScreenAd(true, 10)); break;
            case Ad::Early: ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10)); break;
            case Ad::Missing:
                harness_.Frames(2);
                EXPECT_FALSE(harness_.ads()->IsFullScreenShowing());
                break;
        }
    }

    // Uses up the loaded rewarded advertisement; the next one takes ten minutes to load.
    void UseUpRewarded() {
        TallowindSDK::services::AdSettings settings = harness_.ads()->settings();
        settings.latencyMs = 600000;
        harness_.ads()->SetSettings(settings);
        if (!mediation_->RewardAd()->IsReady()) return;
        mediation_->ShowRewarded({});
        ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10));
        ASSERT_FALSE(mediation_->RewardAd()->IsReady());
    }

    bool ViewOpen(Popup* view) const { return view && view->gameObject()->activeInHierarchy(); }

    MediationManager* mediation_ = nullptr;
};

TEST_F(RewardPopupsTest, RewardViewPaysOnlyWhatItsButtonAndAdvertisementEarn) {
    struct Case {
        int type;
        const char* button;
        Ad ad;
        int paid;
    };
    const Case cases[] = {
        {RewardView::TYPE_FREE, "RewardView._btnReward", Ad::Early, 0},
        {RewardView::TYPE_FREE, "RewardView._btnReward", Ad::Watched, 50},
        {1, "RewardView._btnClaim", Ad::None, 100},
        {1, "RewardView._btnDouble", Ad::Early, 0},
        {1, "RewardView._btnDouble", Ad::Watched, 200},
        // From here on no rewarded advertisement loads.
        {RewardView::TYPE_FREE, "RewardView._btnReward", Ad::Missing, 0},
        {1, "RewardView._btnDouble", Ad::Missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("type {}, {}, {}", c.type, c.button, AdName(c.ad)));
        if (c.ad == Ad::Missing) UseUpRewarded();
        int callbacks = 0;
        ui_->ShowRewardView(c.type, [&] { ++callbacks; });
        RewardView* view = ui_->RewardView();
        ASSERT_TRUE(ViewOpen(view));
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);  // the view pauses the game
        harness_.Step(0.5);
        const int before = UserData::Coin();

        ASSERT_TRUE(Tap(c.button));
        Play(c.ad);
        if (c.paid > 0) {
            // The payout owns the view until it closes: no second claim, no early close.
            EXPECT_TRUE(view->IsClosing());
            view->OnClickClaim(RewardView::CLAIM);
            view->OnClickHide(false);
        }
        harness_.Step(2.0);  // burst, 1.2 s of real time, then the close

        EXPECT_EQ(UserData::Coin(), before + c.paid);
        if (c.paid > 0) {
            EXPECT_FALSE(ViewOpen(view));
            EXPECT_EQ(callbacks, 1);
            EXPECT_FALSE(ui_->IsShowPopup);
            EXPECT_EQ(eng::Time::timeScale(), 1.0f);
        } else {
            // Nothing earned: the view waits with its buttons; the close button ends it once.
            ASSERT_TRUE(ViewOpen(view));
            EXPECT_FALSE(view->IsClosing());
            ASSERT_TRUE(Tap(c.button));  // the button still answers
            Play(c.ad);
            ASSERT_TRUE(Tap("RewardView._btnClose"));
            ASSERT_FALSE(Tap("RewardView._btnClose"));
            harness_.Step(0.5);
            EXPECT_FALSE(ViewOpen(view));
            EXPECT_EQ(callbacks, 1);
            EXPECT_EQ(UserData::Coin(), before);
        }
    }
}

TEST_F(RewardPopupsTest, UnlockViewFitsThePictureAndUnlocksOnlyForAWatchedAdvertisement) {
    // The picture is fitted 200 high, then narrowed to at most 450 wide.
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {400, 100, 1.125f},  // 2 x 400 is too wide: 450 / 400
        {100, 50, 4.0f},     // 4 x 100 fits
        {300, 400, 0.5f},
        {900, 200, 0.5f},  // 1 x 900 is too wide: 450 / 900
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.width, c.height));
        auto sprite = eng::Sprite::FromSvgText(
            fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
                        R"(<rect width="{0}" height="{1}" fill="#F7A8C4"/></svg>)",
                        c.width, c.height),
            "preview");
        ui_->ShowUnlockView(sprite, [] {});
        UnlockView* view = ui_->UnlockView();
        ASSERT_TRUE(ViewOpen(view));
        eng::Image* preview = view->PreviewImage();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->sprite(), sprite);
        EXPECT_EQ(preview->rectTransform()->sizeDelta(), (eng::Vector2{float(c.width), float(c.height)}));
        const eng::Vector3 scale = preview->transform()->localScale();
        EXPECT_FLOAT_EQ(scale.x, c.scale);
        EXPECT_FLOAT_EQ(scale.y, c.scale);
        EXPECT_LE(scale.x * c.width, UnlockView::MAX_WIDTH + 1e-3f);
        EXPECT_LE(scale.y * c.height, UnlockView::MAX_HEIGHT + 1e-3f);
        harness_.Step(0.5);
        view->OnClickHide(false);
        harness_.Step(0.5);
        EXPECT_FALSE(ViewOpen(view));
    }

    // The wardrobe's request opens the view; only a watched advertisement unlocks.
    ASSERT_TRUE(ItemWearable::ShowUnlockView) << "the wardrobe's unlock request is bound";
    auto sprite = eng::Sprite::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300"><circle cx="150" cy="150" r="140"/></svg>)",
        "item");
    int watched = 0, refused = 0;
    ItemWearable::ShowUnlockView(sprite, [&](bool isWatched) { ++(isWatched ? watched : refused); });
    UnlockView* view = ui_->UnlockView();
    ASSERT_TRUE(ViewOpen(view));
    EXPECT_EQ(view->PreviewImage()->sprite(), sprite);
    harness_.Step(0.5);

    ASSERT_TRUE(Tap("UnlockView._btnReward"));
    ASSERT_TRUE(harness_.WatchFullScreenAd(false, 10));
    harness_.Step(0.5);
    EXPECT_TRUE(ViewOpen(view));
    EXPECT_EQ(watched + refused, 0);

    ASSERT_TRUE(Tap("UnlockView._btnReward"));
    ASSERT_TRUE(harness_.WatchFullScreenAd(true, 10));
    harness_.Step(0.5);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(ViewOpen(view));
    EXPECT_FALSE(ui_->IsShowPopup);

    UseUpRewarded();
    ItemWearable::ShowUnlockView(sprite, [&](bool isWatched) { ++(isWatched ? watched : refused); });
    ASSERT_TRUE(ViewOpen(view));
    harness_.Step(0.5);
    ASSERT_TRUE(Tap("UnlockView._btnReward"));
    Play(Ad::Missing);
    harness_.Step(0.5);
    EXPECT_TRUE(ViewOpen(view));
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(refused, 0);
}

TEST_F(RewardPopupsTest, StoryCompletePaysOneHundredThenAsksForAnInterstitialOrThreeHundredForAnAdvertisement) {
    struct Case {
        const char* button;
        Ad ad;
        int paid;
        bool interstitial;
    };
    const Case cases[] = {
        {"StoryComplete._btnAds", Ad::Early, 0, false},
        {"StoryComplete._btnAds", Ad::Watched, StoryComplete::ADS_VALUE, false},
        // Shown again after "no thanks" was clickable: it waits its two seconds anew.
        {"StoryComplete._btnNothanks", Ad::None, StoryComplete::NOTHANKS_VALUE, true},
        {"StoryComplete._btnAds", Ad::Missing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}, {}", c.button, AdName(c.ad)));
        if (c.ad == Ad::Missing) UseUpRewarded();
        ui_->ShowStoryComplete();
        StoryComplete* view = ui_->StoryComplete();
        ASSERT_TRUE(ViewOpen(view));
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // the fireworks and timers run on game time
        const int before = UserData::Coin();

        if (c.ad == Ad::None) {
            // "No thanks" takes no tap until two seconds have passed.
            harness_.Step(1.8);
            EXPECT_FALSE(view->IsNothanksClickable());
            Tap(c.button);
            EXPECT_FALSE(view->IsReceiving());
            harness_.Step(0.25);
            EXPECT_TRUE(view->IsNothanksClickable());
        } else {
            harness_.Step(0.5);
        }
        ASSERT_TRUE(Tap(c.button));
        Play(c.ad);
        if (c.paid == 0) {
            // Nothing earned: the view waits with both choices while the fireworks go on.
            harness_.Step(3.0);
            EXPECT_EQ(UserData::Coin(), before);
            EXPECT_TRUE(ViewOpen(view));
            EXPECT_FALSE(view->IsReceiving());
            EXPECT_TRUE(view->IsNothanksClickable());
            EXPECT_EQ(view->FireworksPlayed(), 4);
            view->OnClickHide(false);
            harness_.Step(0.5);
            EXPECT_FALSE(ViewOpen(view));
            continue;
        }
        EXPECT_TRUE(view->IsReceiving());
        EXPECT_EQ(UserData::Coin(), before);  // the coins arrive one second after the choice
        harness_.Step(1.1);
        EXPECT_EQ(UserData::Coin(), before + c.paid);

        // An interstitial comes up 1.2 s later on the "no thanks" path only.
        EXPECT_EQ(harness_.WatchFullScreenAd(false, 2.0), c.interstitial);
        harness_.Step(0.5);
        EXPECT_FALSE(ViewOpen(view));
        EXPECT_EQ(UserData::Coin(), before + c.paid);
    }
}

// The medium rectangle needs the boot's app-open object, so this one boots the whole game.
TEST(StoryCompleteMrecTest, WithTheRectangleTheCardSitsOneHundredFiftyLower) {
    RegisterBootTypes();
    GameHarness h;
    ASSERT_TRUE(h.Boot());
    ASSERT_TRUE(h.StepUntil([] { return UIManager::Instance() != nullptr && GameManager::Instance() != nullptr; }, 20));
    h.Step(1);
    UIManager* ui = UIManager::Instance();
    MediationManager* mediation = MediationManager::Instance();
    for (const bool mrec : {true, false}) {
        SCOPED_TRACE(mrec ? "show_mrec_MAX on" : "show_mrec_MAX off");
        eng::Prefs::SetInt("show_mrec_MAX", mrec ? 1 : 0);
        ui->ShowStoryComplete();
        StoryComplete* view = ui->StoryComplete();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Frame()->localPosition(), (mrec ? StoryComplete::FRAME_MREC_POS : eng::Vector3{0, 0, 0}));
        EXPECT_EQ(view->transform()->localPosition(), (eng::Vector3{0, 0, 0}));
        EXPECT_EQ(GameManager::Instance()->IsShowMrec, mrec);
        // Without the switch every rectangle request is ignored, so only the "on" case shows one.
        if (mrec) {
            EXPECT_TRUE(mediation->IsShowingMrec);
        }
        h.Step(0.5);
        view->OnClickHide(false);
        h.Step(0.5);
    }
}

}  // namespace
