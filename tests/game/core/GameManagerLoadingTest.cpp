#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CheckQC.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/RegisterBootTypes.h"
#include "game/shell/UIManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::FindAny;

Loading* LoadingScreen() { return FindAny("Loading")->GetComponent<Loading>(); }

bool SplashUp() {
    eng::GameObject* splash = FindAny("Splash");
    return splash && splash->activeSelf();
}

// Seconds since the first frame, on the harness's fixed clock.
double Now() { return eng::Engine::Current().time().time; }

TEST(LoadingTest, LoadingEndsOnTheFirstOfBarRemoteValuesAndAdvertisementOutcome) {
    // WithGate: as soon as the ads gate has asked for an app-open advertisement.
    enum class Ends { AtStart, AtTrigger, WithBar, WithGate };
    struct Case {
        const char* name;
        std::map<std::string, GameHarness::PrefValue> profile;
        std::function<void(GameManager*)> trigger;  // fired at 3 s
        Ends ends;
        std::string adsJson = {};
    };
    const auto noAdRemoteValues = [](GameManager* boot) {
        eng::Prefs::SetInt("show_open_ads", 0);
        boot->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED);
    };
    const auto remoteValues = [](GameManager* boot) { boot->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED); };
    // Not a first launch, so an app-open advertisement may show and the remote values alone
    // (fetched as the game starts) do not end loading.
    const std::map<std::string, GameHarness::PrefValue> returning{{"IsFirstOpen", 1}, {"CurrentLevel", 3}};
    const Case cases[] = {
        {"the bar runs out", returning, nullptr, Ends::WithBar},
        {"remote values on a first launch, where no app-open advertisement may show", {}, nullptr, Ends::AtStart},
        {"remote values again while an app-open advertisement may still show", returning, remoteValues, Ends::WithBar},
        {"remote values once app-open advertisements are switched off", returning, noAdRemoteValues, Ends::AtTrigger},
        {"the app-open advertisement fails to load", returning, nullptr, Ends::WithGate,
         R"({"units": {"tw-test-app-open": {"pattern": "F"}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options options;
        options.adsJson = c.adsJson;
        GameHarness h(options);
        RegisterBootTypes();
        h.PrepareProfile(c.profile);
        ASSERT_TRUE(h.Boot());
        h.Frames(2);
        GameManager* boot = GameManager::Instance();
        ASSERT_NE(boot, nullptr);
        EXPECT_EQ(boot->IsLoading, c.ends != Ends::AtStart);
        if (boot->IsLoading && c.ends == Ends::WithGate) {
            ASSERT_TRUE(h.StepUntil([&] { return !boot->IsLoading; }, 3.0));
        } else if (boot->IsLoading) {
            h.Step(3.0 - Now());
            ASSERT_TRUE(boot->IsLoading);
            if (c.trigger) c.trigger(boot);
            EXPECT_EQ(boot->IsLoading, c.ends == Ends::WithBar);
        }
        if (boot->IsLoading) {
            h.Step(9.9 - Now());
            EXPECT_TRUE(boot->IsLoading);
            ASSERT_TRUE(h.StepUntil([&] { return !boot->IsLoading; }, 0.25));
        }
        // Loading stops where it ends: the bar full and the star at its end, both still.
        Loading* loading = LoadingScreen();
        EXPECT_FLOAT_EQ(loading->ProgressBar()->fillAmount(), 1.0f);
        EXPECT_FLOAT_EQ(loading->Star()->localPosition().x, Loading::_endPos);
        EXPECT_FALSE(eng::Tweening::IsTweening(loading->Star()));
        ASSERT_TRUE(h.StepUntil([] { return SplashUp(); }, 1.0));
        ASSERT_TRUE(h.StepUntil([] { return !SplashUp() && !UIManager::Instance()->IsShowSplash(); }, 1.5));
        EXPECT_FALSE(FindAny("Loading")->activeSelf());

        // The requests that come later change nothing: no second splash.
        eng::Log::Capture log;
        boot->EmitEvent(Configs::EVEN_TYPE::REMOTE_FETCHED);
        boot->GetAOA()->InitAOA();
        boot->DoneLoading();
        h.Step(std::max(0.5, 10.5 - Now()));
        EXPECT_FALSE(SplashUp());
        EXPECT_FALSE(UIManager::Instance()->IsShowSplash());
        EXPECT_FALSE(log.ContainsPart("show mrect"));
    }
}

// A returning player's launch, where the loading screen stays up until its bar runs out.
void BootReturning(GameHarness& h) {
    RegisterBootTypes();
    h.PrepareProfile({{"IsFirstOpen", 1}, {"CurrentLevel", 3}});
    ASSERT_TRUE(h.Boot());
}

TEST(LoadingTest, TheStarSlidesAndSpinsWhileTheBarFillsOnItsCurve) {
    GameHarness h;
    BootReturning(h);
    h.Frames(3);  // the screen starts in the second frame and first moves in the third
    // The consent flow holds game time for a frame once the remote values are in; measure after.
    ASSERT_TRUE(h.StepUntil([] { return CheckQC::Instance() && CheckQC::Instance()->IsDone(); }, 1));
    Loading* loading = LoadingScreen();
    EXPECT_FLOAT_EQ(loading->Duration(), Loading::LOADING_TIME);
    eng::Image* bar = loading->ProgressBar();
    eng::RectTransform* star = loading->Star();
    std::vector<float> fill{bar->fillAmount()};
    float lastX = star->anchoredPosition().x, lastAngle = star->localEulerAngles().z;
    for (int i = 0; i < 36; ++i) {
        h.Step(0.25);
        const float x = star->anchoredPosition().x, angle = star->localEulerAngles().z;
        EXPECT_GT(x, lastX);
        EXPECT_LE(x, Loading::_endPos);
        // A steady half turn a second, clockwise.
        const float turn = std::fmod(angle - lastAngle + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(turn, -45.0f, 1.0f) << "at " << Now();
        lastX = x, lastAngle = angle;
        if (i % 4 == 3) fill.push_back(bar->fillAmount());
    }
    ASSERT_EQ(fill.size(), 10u);
    // Eased in and out: slow at both ends, fastest in the middle.
    const auto gain = [&](int second) { return fill[second + 1] - fill[second]; };
    EXPECT_GT(gain(4), 1.5f * gain(0));
    EXPECT_GT(gain(4), 1.5f * gain(8));
    EXPECT_TRUE(GameManager::Instance()->IsLoading);
}

TEST(LoadingTest, HidingTheLoadingScreenStopsItsAnimations) {
    GameHarness h;
    BootReturning(h);
    h.Step(1);
    Loading* loading = LoadingScreen();
    ASSERT_TRUE(eng::Tweening::IsTweening(loading->Star()));
    loading->gameObject()->SetActive(false);
    EXPECT_FALSE(eng::Tweening::IsTweening(loading->Star()));
    EXPECT_FALSE(eng::Tweening::IsTweening(loading->ProgressBar()));
}

}  // namespace
