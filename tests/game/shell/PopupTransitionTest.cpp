/*
 * Checks how popups and full-screen screens open, close and clean up, using small probe classes
 * whose parts are wired in code and, for two tests, the real connection and settings views. The
 * base fixture supplies the canvas, the UIManager and a clock of 0.05 s a frame. Most tests start
 * a transition, stop shortly before its end to see that it is still running, then step past the
 * end and check the final pose, flags and callbacks. Closed popups stay in the scene inactive,
 * while a hidden screen is destroyed.
 */
#include "tests/game/shell/PopupFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/Popup.h"
#include "game/shell/SettingView.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using popuptest::PopupFixture;
using Dir = Configs::SLIDE_DIRECTION;

// A popup wired in code: a dimming mask, a panel and a close button.
class ProbePopup : public Popup {
public:
    // Fills the protected fields of Popup. It has to run before the object is activated, because
    // activation already acts on the pause setting.
    void Wire(eng::RectTransform* rect, eng::Image* mask, eng::CanvasGroup* panel, eng::GameObject* close,
              bool isPause) {
        _rectTransform = rect;
        _mask = mask;
        _panel = panel;
        _btnClose = close;
        _isPause = isPause;
    }
    eng::Image* Mask() const { return _mask.get(); }
    eng::CanvasGroup* Panel() const { return _panel.get(); }
};

// A full-screen screen wired in code: a backdrop and the content.
class ProbeScene : public Scene {
public:
    void Wire(eng::Image* bg, eng::CanvasGroup* content) {
        _backGround = bg;
        _sceneContent = content;
    }
    eng::Image* Bg() const { return _backGround.get(); }
    eng::CanvasGroup* Content() const { return _sceneContent.get(); }
};

// Anchors at the parent's corners with a zero size delta give the child exactly its parent's
// rectangle. Layer 5 is the layer of the fixture's canvas.
eng::RectTransform* Stretched(const std::string& name, eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(name, parent);
    go->SetLayer(5);
    auto* rect = dynamic_cast<eng::RectTransform*>(go->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

float Alpha(const eng::Image* image) { return image->color().a; }
float ScaleOf(const eng::Component* c) { return c->transform()->localScale().x; }
// Drops z, since the slides are compared in the plane of the canvas.
eng::Vector2 PosOf(const eng::Component* c) {
    const eng::Vector3 p = c->transform()->localPosition();
    return {p.x, p.y};
}

class PopupTransitionTest : public PopupFixture {
protected:
    // Activated under the top layer, as a launcher does.
    ProbePopup* MakePopup(const std::string& name, bool isPause = false) {
        eng::RectTransform* rect = Stretched(name, layer_);
        eng::GameObject* go = rect->gameObject();
        // Kept inactive while it is put together, so that the popup is not activated with its
        // fields still empty.
        go->SetActive(false);
        auto* mask = Stretched("Mask", rect)->gameObject()->AddComponent<eng::Image>();
        // An opaque, tinted mask lets a test see both that a show resets the alpha to 0 and that
        // it leaves the colour as it was.
        mask->SetColor(eng::Color(0.29f, 0.23f, 0.32f, 1.0f));
        auto* panel = Stretched("Panel", rect)->gameObject()->AddComponent<eng::CanvasGroup>();
        eng::GameObject* close = Stretched("Close", panel->transform())->gameObject();
        auto* popup = go->AddComponent<ProbePopup>();
        popup->Wire(rect, mask, panel, close, isPause);
        // Activation alone raises the UIManager's popup flag and, for a pausing popup, stops game
        // time, even before OnShow is called.
        go->SetActive(true);
        return popup;
    }

    ProbeScene* MakeScreen() {
        eng::RectTransform* rect = Stretched("Screen", layer_);
        auto* bg = Stretched("BackGround", rect)->gameObject()->AddComponent<eng::Image>();
        bg->SetColor(eng::Color(1.0f, 0.96f, 0.91f, 1.0f));
        auto* content = Stretched("Content", rect)->gameObject()->AddComponent<eng::CanvasGroup>();
        auto* screen = rect->gameObject()->AddComponent<ProbeScene>();
        screen->Wire(bg, content);
        // No frame has run since the rectangle was made, so layout is forced to give the screen
        // its 1080 x 1920 size before Reset.
        eng::Canvas::ForceUpdateCanvases();
        screen->Reset();
        return screen;
    }
};

// ---- Popup ----

TEST_F(PopupTransitionTest, AShowAnimatesOnceAndIgnoresRepeatsAndClosesUntilItEnds) {
    // Runs both ways of showing through the same steps: spoil the pose, show, interrupt, finish,
    // close. They differ in the duration and in the scale the panel starts from, 0 for the pop and
    // FADE_SCALE for the fade.
    struct Case {
        const char* name;
        void (Popup::*show)();
        double duration;
        float startScale;
    };
    const Case cases[] = {
        {"scale pop", &Popup::OnShow, Popup::SHOW_DURATION, 0.0f},
        {"shrink and fade", &Popup::OnFadeIn, Popup::FADE_IN_DURATION, Popup::FADE_SCALE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePopup* popup = MakePopup(c.name);
        auto* rect = dynamic_cast<eng::RectTransform*>(popup->transform());
        // Anchors, offsets, scale, the click flag and the close button are all put wrong first, so
        // the checks after the show prove that it restores each of them.
        rect->SetAnchorMin({0.2f, 0.2f});
        rect->SetOffsetMax({-40, 30});
        popup->transform()->SetLocalScale({2, 2, 2});
        popup->IsClickBack = true;
        popup->BtnClose()->SetActive(false);

        (popup->*c.show)();
        EXPECT_FALSE(popup->IsAllowClick());
        EXPECT_FLOAT_EQ(ScaleOf(popup->Panel()), c.startScale);
        EXPECT_FLOAT_EQ(Alpha(popup->Mask()), 0.0f);
        EXPECT_FLOAT_EQ(popup->Mask()->color().r, 0.29f) << "the backdrop keeps its colour";
        // The hidden pose covers the whole layer at scale 1, with the close button back.
        EXPECT_EQ(rect->anchorMin(), eng::Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), eng::Vector2(1, 1));
        EXPECT_EQ(rect->offsetMin(), eng::Vector2(0, 0));
        EXPECT_EQ(rect->offsetMax(), eng::Vector2(0, 0));
        EXPECT_FLOAT_EQ(ScaleOf(popup), 1.0f);
        EXPECT_TRUE(popup->BtnClose()->activeSelf());
        EXPECT_FALSE(popup->IsClickBack);

        // Three frames in, with the animation under way. No frame runs between reading the scale
        // and the second show, so any difference would come from that call.
        Run(0.15);
        const float midway = ScaleOf(popup->Panel());
        EXPECT_NE(midway, c.startScale);
        (popup->*c.show)();
        EXPECT_FLOAT_EQ(ScaleOf(popup->Panel()), midway) << "a second show must not start over";
        popup->OnClickHide(false);
        EXPECT_FALSE(popup->IsClickBack) << "a close during the show is ignored";

        // The rest of the show plus 0.1 s, two frames of slack for the end to be handled.
        Run(c.duration - 0.15 + 0.1);
        EXPECT_TRUE(popup->IsAllowClick());
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(ScaleOf(popup->Panel()), 1.0f);
        EXPECT_FLOAT_EQ(popup->Panel()->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(popup->Mask()), 0.7f);

        popup->OnClickHide(false);
        // The same call that was ignored during the show now sets the flag, because the popup
        // accepts clicks again.
        EXPECT_TRUE(popup->IsClickBack);
        Run(Popup::HIDE_DURATION + 0.1);
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        // Clicks are allowed again once the popup is hidden, so it is ready for another show.
        EXPECT_TRUE(popup->IsAllowClick());
    }
}

// A close through the button restores game time as soon as it starts, while OnHide called directly
// leaves it stopped until the popup is gone. That hide therefore has to run on unscaled time, just
// like the show.
TEST_F(PopupTransitionTest, APausingPopupStopsGameTimeWhileItsOwnAnimationsRun) {
    enum class Close { Tap, TapFade, Direct };
    struct Case {
        const char* name;
        bool isPause;
        Close close;
        float scaleDuringHide;  // right after the close starts
        float panelScaleAtEnd;
    };
    const Case cases[] = {
        {"pausing, closed", true, Close::Tap, 1.0f, 0.0f},
        {"pausing, closed with a fade", true, Close::TapFade, 1.0f, Popup::FADE_SCALE},
        {"pausing, hidden by its view", true, Close::Direct, 0.0f, 0.0f},
        {"not pausing", false, Close::Tap, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePopup* popup = MakePopup(c.name, c.isPause);
        EXPECT_TRUE(ui_->IsShowPopup);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.isPause ? 0.0f : 1.0f);
        popup->OnShow();
        Run(Popup::SHOW_DURATION + 0.1);
        EXPECT_TRUE(popup->IsAllowClick()) << "the show runs on unscaled time";

        // The vibration count carries over from case to case, so each one compares with its own
        // starting value. OnClickHide vibrates once and OnHide does not.
        const int vibrations = eng::Vibration::callCount();
        int called = 0;
        switch (c.close) {
            case Close::Tap: popup->OnClickHide(false); break;
            case Close::TapFade: popup->OnClickHide(true); break;
            case Close::Direct: popup->OnHide([&] { ++called; }); break;
        }
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.scaleDuringHide);
        EXPECT_EQ(eng::Vibration::callCount(), vibrations + (c.close == Close::Direct ? 0 : 1));
        // Two frames before the end the popup and its flag are still up. The 0.2 s below goes from
        // there to two frames past the end.
        Run(Popup::HIDE_DURATION - 0.1);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_TRUE(ui_->IsShowPopup);
        Run(0.2);
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_FALSE(ui_->IsShowPopup);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        // The argument of OnClickHide picks the closing animation: false shrinks the panel to 0,
        // true stops at FADE_SCALE.
        EXPECT_NEAR(ScaleOf(popup->Panel()), c.panelScaleAtEnd, 1e-4);
        EXPECT_FLOAT_EQ(Alpha(popup->Mask()), 0.0f);
        EXPECT_EQ(called, c.close == Close::Direct ? 1 : 0);
    }
}

// The popup flag may fall only when no other popup is open and the connection block is down. The
// steps take these conditions one at a time, then close the real notice, which lifts the block
// itself.
TEST_F(PopupTransitionTest, ThePopupFlagStaysUpForTheConnectionNoticeAndForAPopupBeneath) {
    ProbePopup* below = MakePopup("Below");
    below->OnShow();
    ProbePopup* above = MakePopup("Above");
    above->OnShow();
    // The show has to finish first, since a close during it is ignored.
    Run(0.5);
    above->OnClickHide(false);
    Run(0.4);
    EXPECT_TRUE(ui_->IsShowPopup) << "the popup beneath is still open";
    below->OnClickHide(false);
    Run(0.4);
    EXPECT_FALSE(ui_->IsShowPopup);

    // The launcher raises the block before the notice is up.
    ui_->IsBlockConnection = true;
    // No other popup is open at this point, so if the flag survives this close, the block is what
    // holds it.
    ProbePopup* early = MakePopup("Early");
    early->OnShow();
    Run(0.5);
    early->OnClickHide(false);
    Run(0.4);
    EXPECT_TRUE(ui_->IsShowPopup) << "the block alone keeps the flag";

    auto* notice = Launch<ConnectionView>(UIManager::CONNECTION_VIEW_PATH);
    ASSERT_NE(notice, nullptr);
    ProbePopup* other = MakePopup("Other");
    other->OnShow();
    Run(0.5);
    other->OnClickHide(false);
    Run(0.4);
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_TRUE(ui_->IsShowPopup) << "closing any popup while the notice blocks keeps the flag";

    // The block drops as soon as the notice starts to close, but the popup flag stays until its
    // animation is over and the notice is inactive.
    notice->OnClickHide(false);
    EXPECT_FALSE(ui_->IsBlockConnection);
    Run(0.4);
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    EXPECT_FALSE(ui_->IsShowPopup);
}

// The same view is opened twice, first from home and then from the doll house. The tap at home
// leaves the close button hidden, so the second pass also shows that opening brings it back.
TEST_F(PopupTransitionTest, TheSettingsCloseButtonHidesFromHomeAndStaysInTheDollHouse) {
    struct Case {
        const char* name;
        bool dollHouse;
        bool closeShownAfterTap;
    };
    const Case cases[] = {{"home screen", false, false}, {"doll house", true, true}};
    SettingView* view = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameManager_->IsShowDollHouse = c.dollHouse;
        // Null on the first pass, so the view is loaded; after that the same instance is handed
        // back and reused.
        view = Launch<SettingView>(UIManager::SETTING_VIEW_PATH, view);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsSetting);
        int closed = 0;
        // Set again on each pass because the previous callback refers to a counter that has gone
        // out of scope.
        view->Init([&] { ++closed; });
        Run(0.5);
        EXPECT_TRUE(view->BtnClose()->activeSelf()) << "each opening shows the close button";

        Tap(view->BtnClose());
        // The callback has already run within the tap's two frames, and the check after the hide
        // shows that it does not run a second time.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(view->BtnClose()->activeSelf(), c.closeShownAfterTap);
        Run(0.4);
        EXPECT_FALSE(view->gameObject()->activeSelf());
        EXPECT_EQ(closed, 1);
    }
}

// ---- Scene ----

TEST_F(PopupTransitionTest, ASlideEntersAndLeavesByItsDirectionThenTheScreenIsDestroyed) {
    struct Case {
        Dir direction;
        eng::Vector2 entry, exit;
    };
    const Case cases[] = {
        {Dir::LEFT_TO_RIGHT, {-1080, 0}, {1080, 0}},
        {Dir::RIGHT_TO_LEFT, {1080, 0}, {-1080, 0}},
        {Dir::DOWN_TO_UP, {0, -1920}, {0, 1920}},
        {Dir::UP_TO_DOWN, {0, 1920}, {0, -1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        ProbeScene* screen = MakeScreen();
        EXPECT_FLOAT_EQ(screen->FrameWidth(), 1080);
        EXPECT_FLOAT_EQ(screen->FrameHeight(), 1920);
        screen->SlideShow(c.direction);
        EXPECT_EQ(PosOf(screen), c.entry);
        EXPECT_FLOAT_EQ(ScaleOf(screen->Content()), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(screen->Bg()), 1.0f);
        Run(Scene::SLIDE_DURATION + 0.1);
        EXPECT_EQ(PosOf(screen), eng::Vector2(0, 0));
        EXPECT_EQ(screen->CurrentDirection(), c.direction);

        // The reference turns false once the screen is destroyed, which makes it possible to check
        // the object's life without touching a dead pointer.
        eng::Ref<ProbeScene> alive(screen);
        std::vector<std::string> calls;
        // The exit position is checked inside the callback, the last moment at which the screen
        // still exists.
        screen->SlideHide([&] {
            calls.push_back("callback");
            EXPECT_TRUE(alive) << "destroyed only after the callback";
            if (alive) {
                EXPECT_EQ(PosOf(alive.get()), c.exit);
            }
        });
        Run(Scene::SLIDE_DURATION - 0.1);
        EXPECT_TRUE(calls.empty());
        Run(0.2);
        EXPECT_EQ(calls, std::vector<std::string>{"callback"});
        EXPECT_FALSE(alive);
    }
}

// After RotateShow the screen goes on refusing clicks even when the spin is over, and that state
// blocks further shows. The hides must not depend on it, or such a screen could not be closed.
TEST_F(PopupTransitionTest, AfterASpinInFurtherShowsAreIgnoredAndEveryHideStillWorks) {
    struct Case {
        const char* name;
        std::function<void(Scene*, std::function<void()>)> hide;
        double duration;
    };
    // Each duration is the time until the callback. ScaleOut takes two steps of SCALE_DURATION,
    // and NormalHide has no animation at all.
    const Case cases[] = {
        {"NormalHide", [](Scene* s, std::function<void()> cb) { s->NormalHide(std::move(cb)); }, 0},
        {"SlideHide", [](Scene* s, std::function<void()> cb) { s->SlideHide(std::move(cb)); }, Scene::SLIDE_DURATION},
        {"ScaleOut", [](Scene* s, std::function<void()> cb) { s->ScaleOut(std::move(cb)); }, 2 * Scene::SCALE_DURATION},
        {"FadeOut", [](Scene* s, std::function<void()> cb) { s->FadeOut(std::move(cb)); }, Scene::FADE_DURATION},
        {"RotateHide", [](Scene* s, std::function<void()> cb) { s->RotateHide(std::move(cb)); },
         Scene::ROTATE_DURATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeScene* screen = MakeScreen();
        screen->RotateShow();
        EXPECT_FLOAT_EQ(ScaleOf(screen->Content()), Scene::SCALE_MIN);
        Run(0.5);
        EXPECT_GT(std::abs(screen->Content()->transform()->localEulerAngles().z), 1.0f) << "spinning";
        Run(0.6);
        EXPECT_FLOAT_EQ(ScaleOf(screen->Content()), 1.0f);
        EXPECT_FALSE(screen->IsAllowClick());

        // Any of these that did start would be visible: SlideShow would move the screen to x =
        // -1080, and RotateShow would drop the content to SCALE_MIN.
        screen->NormalShow();
        screen->SlideShow(Dir::LEFT_TO_RIGHT);
        screen->ScaleIn();
        screen->FadeIn();
        screen->RotateShow();
        engine_->Frame();
        EXPECT_FLOAT_EQ(ScaleOf(screen->Content()), 1.0f) << "no show starts over";
        EXPECT_EQ(PosOf(screen), eng::Vector2(0, 0));
        EXPECT_FLOAT_EQ(Alpha(screen->Bg()), 1.0f);

        eng::Ref<ProbeScene> alive(screen);
        int called = 0;
        c.hide(screen, [&] { ++called; });
        if (c.duration > 0) {
            Run(c.duration - 0.1);
            EXPECT_EQ(called, 0);
            EXPECT_TRUE(alive);
            Run(0.2);
        } else {
            // With no animation there is no midpoint to check, and one frame is enough for the
            // callback and the destruction.
            engine_->Frame();
        }
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(alive);
    }
}

// Starts each animation with game time stopped and lets 1.2 s of real time pass. Those marked
// unscaled have to progress or finish, and the others have to wait. Then time runs again and all
// of them must reach their end.
TEST_F(PopupTransitionTest, ScreenAnimationsRunOnGameOrRealTimeAsEachOneIs) {
    struct Case {
        const char* name;
        std::function<void(Scene*)> run;
        bool unscaled;
        bool isHide;
    };
    auto noop = [] {};
    const Case cases[] = {
        {"ScaleIn", [](Scene* s) { s->ScaleIn(); }, true, false},
        {"FadeIn", [](Scene* s) { s->FadeIn(); }, true, false},
        {"SlideShow", [](Scene* s) { s->SlideShow(Dir::DOWN_TO_UP); }, false, false},
        {"RotateShow", [](Scene* s) { s->RotateShow(); }, false, false},
        {"FadeOut", [noop](Scene* s) { s->FadeOut(noop); }, true, true},
        {"ScaleOut", [noop](Scene* s) { s->ScaleOut(noop); }, false, true},
        {"SlideHide", [noop](Scene* s) { s->SlideHide(noop); }, false, true},
        {"RotateHide", [noop](Scene* s) { s->RotateHide(noop); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeScene* screen = MakeScreen();
        // A hide needs a screen that is already shown, and NormalShow gets there without an
        // animation.
        if (c.isHide) screen->NormalShow();
        eng::Ref<ProbeScene> alive(screen);
        eng::Time::SetTimeScale(0);
        c.run(screen);
        // One frame lets the animation take its starting pose, so that setting this pose is not
        // mistaken for movement below.
        engine_->Frame();
        const float scale = ScaleOf(screen->Content());
        const float alpha = screen->Content()->alpha();
        const eng::Vector2 pos = PosOf(screen);
        Run(1.2);
        // An unscaled hide has destroyed the screen by now, so this branch asks the reference and
        // leaves the screen pointer alone.
        if (c.isHide) {
            EXPECT_EQ(!alive, c.unscaled);
        } else {
            const bool moved =
                ScaleOf(screen->Content()) != scale || screen->Content()->alpha() != alpha || PosOf(screen) != pos;
            EXPECT_EQ(moved, c.unscaled);
        }
        eng::Time::SetTimeScale(1);
        // Game time is back, so the animations that were held finish here, and those already done
        // have to stay at their end pose.
        Run(1.2);
        if (c.isHide) {
            EXPECT_FALSE(alive);
        } else {
            EXPECT_FLOAT_EQ(ScaleOf(screen->Content()), 1.0f);
            EXPECT_EQ(PosOf(screen), eng::Vector2(0, 0));
            // A show leaves its screen in the scene, unlike a hide, so it is removed before the
            // next case.
            eng::Destroy(screen->gameObject());
        }
    }
}

}  // namespace
