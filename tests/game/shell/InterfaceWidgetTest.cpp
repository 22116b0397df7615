/*
 * Drives the shell widgets AnimateText, AnimateButton, TutorialHand and PriceTag through a real
 * engine on a fixed clock and checks values, scales and opacities at exact frame counts. Each
 * widget test writes a JSON prefab into a temporary content folder, loads and instantiates it,
 * calls the widget, steps frames and reads the result back from the engine's components. Time
 * scale, language override and loaded resources are global, so the base fixture sets up what it
 * needs and restores them when a test ends. The number formatting test needs no engine and runs
 * outside the fixture.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/shell/AnimateButton.h"
#include "game/shell/AnimateText.h"
#include "game/shell/PriceTag.h"
#include "game/shell/RegisterWidgetTypes.h"
#include "game/shell/TutorialHand.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr double kStep = 0.0625;  // 16 frames a second, exact in binary

// An engine on a fixed clock and a content folder of its own for the widgets' prefabs.
class InterfaceWidgetTest : public ::testing::Test {
protected:
    // Types are registered before anything is spawned, because the prefabs name their components
    // by strings such as "AnimateText". The language is pinned to English so that the expected
    // "1,000" doesn't depend on the machine running the test.
    InterfaceWidgetTest() : engine_(std::make_unique<eng::FixedStepClock>(kStep)) {
        RegisterAllTypes();
        RegisterWidgetTypes();
        eng::Resources::SetContentRoot(root_.path());
        eng::SystemInfo::SetLanguageOverride("en");
    }
    // A paused test leaves the time scale at 0, which would freeze game time for the next test in
    // the same process, so it is put back here whatever the test did.
    ~InterfaceWidgetTest() override {
        eng::Time::SetTimeScale(1);
        eng::SystemInfo::SetLanguageOverride("");
        eng::Resources::Clear();
    }

    // Writes the JSON as P0.json, P1.json and so on, then loads it by the name without the
    // extension. The counter gives each prefab its own path, so a second spawn in one test can't
    // overwrite the first. Returns null when the load fails, which callers have to check.
    eng::GameObject* Spawn(const json& prefab) {
        const std::string path = "P" + std::to_string(spawned_++);
        EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(root_ / (path + ".json"), prefab.dump()));
        auto loaded = eng::Resources::Load<eng::Prefab>(path);
        return loaded ? eng::Instantiate(loaded) : nullptr;
    }

    // Steps frames until `seconds` of game time have passed.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    // Declared before the engine, so the folder is created first and is destroyed after the
    // engine.
    wt_test::TempFolder root_{"widgets"};
    eng::Engine engine_;
    int spawned_ = 0;
};

// ---- AnimateText ----

class AnimateTextTest : public InterfaceWidgetTest {
protected:
    // With active false the prefab itself is inactive, so the label starts hidden instead of being
    // switched off after it has come up.
    AnimateText* MakeCounter(bool active = true) {
        eng::GameObject* go =
            Spawn({{"name", "Coins"},
                   {"active", active},
                   {"components", json::array({json{{"type", "Text"}}, json{{"type", "AnimateText"}}})}});
        return go ? go->GetComponent<AnimateText>() : nullptr;
    }
    // Reads the text on screen, which the tests check separately from the widget's own
    // CurrentValue.
    static std::string Shown(AnimateText* t) { return t->GetComponent<eng::Text>()->text(); }
};

// Sixteen frames of 0.0625 s make exactly one second. The value has to move in each of them, miss
// the target after frame 15 (0.9375 s) and hit it on frame 16.
TEST_F(AnimateTextTest, CountsToTheNewValueInOneSecond) {
    const struct {
        // The pair 10 to -5 is the tightest: the sixteen samples have fifteen strict drops between
        // them and end at -5, so the first sample can't be below 10. Rounding that repeats a
        // value, for example around zero, fails here.
        int from, to;
        const char* end;
    } cases[] = {{0, 1000, "1,000"}, {1000, 0, "0"}, {250, 1234567, "1,234,567"}, {10, -5, "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        AnimateText* counter = MakeCounter();
        ASSERT_NE(counter, nullptr);
        // Sets the starting number at once, without a count, so the animated call below has a
        // known value to leave from.
        counter->SetText(c.from, false);
        counter->SetText(c.to, true);
        EXPECT_EQ(counter->CurrentValue(), c.from) << "the count starts in the next frame";

        std::vector<int> seen;
        for (int frame = 0; frame < 16; ++frame) {
            engine_.Frame();
            seen.push_back(counter->CurrentValue());
        }
        for (std::size_t i = 1; i < seen.size(); ++i) {
            if (c.to > c.from)
                EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
            else
                EXPECT_LT(seen[i], seen[i - 1]) << "frame " << i;
        }
        EXPECT_NE(seen[14], c.to) << "still counting before the second is up";
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(Shown(counter), c.end);
        // Eight frames past the end, to catch a count that overshoots or starts again.
        Run(0.5);
        EXPECT_EQ(counter->CurrentValue(), c.to) << "the count has stopped";
    }
}

// A plain set works on an inactive label, while an animated one changes neither the value nor the
// text: 40 stays although 500 was asked for.
TEST_F(AnimateTextTest, AHiddenLabelIsLeftAloneAndANewValueStopsTheCount) {
    AnimateText* hidden = MakeCounter(false);
    ASSERT_NE(hidden, nullptr);
    hidden->SetText(40, false);
    hidden->SetText(500, true);
    // Longer than the one-second count, so a count that did run while hidden would have reached
    // 500 by now.
    Run(1.5);
    EXPECT_EQ(hidden->CurrentValue(), 40);
    EXPECT_EQ(Shown(hidden), "40");

    AnimateText* counter = MakeCounter();
    counter->SetText(0, false);
    counter->SetText(1000, true);
    Run(0.5);
    // Half a second into the count to 1000, a plain set has to replace the number and cancel the
    // rest. The further second below goes well past the old count's end, so a surviving count
    // would show up as 1000.
    counter->SetText(7, false);
    EXPECT_EQ(Shown(counter), "7");
    Run(1);
    EXPECT_EQ(counter->CurrentValue(), 7) << "the stopped count does not come back";
}

TEST(AnimateTextFormat, GroupsThousandsWithTheLanguagesSeparator) {
    const struct {
        std::int64_t value;
        const char* language;
        const char* text;
    } cases[] = {
        {0, "en", "0"},
        {7, "en", "7"},
        {999, "en", "999"},
        {1000, "en", "1,000"},
        {1234567, "en", "1,234,567"},
        {-1234, "en", "-1,234"},
        {2147483647, "en", "2,147,483,647"},
        {1000, "es", "1.000"},
        {1000, "vi", "1.000"},
        {1000, "ru", "1\u00A0000"},
        {1000, "ja", "1,000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnimateText::FormatValue(c.value, AnimateText::GroupSeparator(c.language)), c.text)
            << c.value << " " << c.language;
    }
    // The smallest 64-bit value has no positive counterpart in the same type, so a formatter that
    // simply negates the number would overflow.
    EXPECT_EQ(AnimateText::FormatValue(INT64_MIN, ","), "-9,223,372,036,854,775,808");
}

// ---- AnimateButton ----

class AnimateButtonTest : public InterfaceWidgetTest {
protected:
    // The guard, _spamDuration, is 0.5 s, and the timings in the tests below are built on it. The
    // scale comes from the prefab, so the widget sees it as its resting size.
    AnimateButton* MakeButton(float scale = 1) {
        eng::GameObject* go =
            Spawn({{"name", "Play"},
                   {"transform", {{"scale", {scale, scale, 1}}}},
                   {"components", json::array({json{{"type", "Button"}, {"_transition", "None"}},
                                               json{{"type", "AnimateButton"}, {"_spamDuration", 0.5}}})}});
        return go ? go->GetComponent<AnimateButton>() : nullptr;
    }
    static float Scale(AnimateButton* b) { return b->transform()->localScale().x; }
    static bool Interactable(AnimateButton* b) { return b->GetComponent<eng::Button>()->interactable(); }
    // Calls the handler directly with an empty event, so neither a canvas nor an event system is
    // needed.
    static void PointerDown(AnimateButton* b) {
        eng::PointerEventData e;
        b->OnPointerDown(e);
    }
};

// Both presses are checked one frame in, on their way back, and again after 0.3125 s at rest.
// ScaleOut starts from 1.5 to show that the button returns to its own resting scale and not to a
// fixed 1.
TEST_F(AnimateButtonTest, APressShrinksOrGrowsAndComesBack) {
    const struct {
        const char* what;
        void (AnimateButton::*press)();
        float rest, low, high;  // where the press takes the scale
    } cases[] = {{"ScaleIn", &AnimateButton::ScaleIn, 1.0f, 0.79f, 0.85f},
                 {"ScaleOut", &AnimateButton::ScaleOut, 1.5f, 1.69f, 1.72f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimateButton* b = MakeButton(c.rest);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->RestScale(), c.rest);
        (b->*c.press)();
        engine_.Frame();  // 0.0625 s: the 0.05 s push is done, the way back has begun
        EXPECT_GT(Scale(b), c.low);
        EXPECT_LT(Scale(b), c.high);
        Run(0.25);
        EXPECT_FLOAT_EQ(Scale(b), c.rest);
    }
}

// Follows one press along its 0.5 s guard: a second press at 0.1875 s is dropped, the animation is
// over by 0.375 s with the guard still up, and at 0.5625 s the button accepts presses again.
TEST_F(AnimateButtonTest, ASecondPressInsideTheGuardIsIgnored) {
    AnimateButton* b = MakeButton();
    ASSERT_NE(b, nullptr);
    b->ScaleIn();
    EXPECT_FALSE(b->IsEnable());
    EXPECT_FALSE(Interactable(b)) << "a click cannot come through either";
    Run(0.1875);  // the first animation is nearly back
    b->ScaleIn();
    PointerDown(b);
    engine_.Frame();
    // A restarted animation would be below 0.85 one frame after its press, as the previous test
    // shows, so 0.97 tells the two apart.
    EXPECT_GT(Scale(b), 0.97f) << "no second animation";
    Run(0.125);  // 0.375 s
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_FALSE(b->IsEnable()) << "the guard lasts its 0.5 s";

    Run(0.1875);
    EXPECT_TRUE(b->IsEnable());
    EXPECT_TRUE(Interactable(b));
    PointerDown(b);
    engine_.Frame();
    EXPECT_LT(Scale(b), 0.85f) << "after the guard a press animates again";
}

// At time scale 0 the frames still advance real time. One frame plus nine make 0.625 s, past the
// 0.5 s guard, so both the guard and the animation have to use unscaled time.
TEST_F(AnimateButtonTest, TheGuardAndTheAnimationRunWhileTheGameIsPaused) {
    AnimateButton* b = MakeButton();
    ASSERT_NE(b, nullptr);
    eng::Time::SetTimeScale(0);
    b->ScaleIn();
    engine_.Frame();
    EXPECT_LT(Scale(b), 0.85f);
    Run(0.5625);
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_TRUE(b->IsEnable());
}

TEST_F(AnimateButtonTest, HidingTheButtonResetsIt) {
    AnimateButton* b = MakeButton();
    ASSERT_NE(b, nullptr);
    b->ScaleOut();
    engine_.Frame();
    // Caught in mid animation. The checks follow without another frame, so the reset has to happen
    // during the deactivation itself.
    b->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_TRUE(b->IsEnable());
    EXPECT_TRUE(Interactable(b));
    b->gameObject()->SetActive(true);
    Run(0.25);
    EXPECT_FLOAT_EQ(Scale(b), 1) << "the stopped animation does not resume";
    // Just 0.3125 s have passed since the first press, inside its 0.5 s guard. The guard can go up
    // again here only because hiding cleared it.
    b->ScaleIn();
    EXPECT_FALSE(b->IsEnable()) << "pressable at once after being shown again";

    // A button the game has switched off takes no press animation.
    b->gameObject()->SetActive(false);
    // Hiding and showing once more clears the guard that ScaleIn has just raised. IsEnable is then
    // true before the press, and staying true means the press was refused.
    b->gameObject()->SetActive(true);
    b->GetComponent<eng::Button>()->SetInteractable(false);
    PointerDown(b);
    EXPECT_TRUE(b->IsEnable());
}

// ---- TutorialHand ----

class TutorialHandTest : public InterfaceWidgetTest {
protected:
    // The two materials are written first because the prefab refers to them by name. The pointer
    // starts inactive, so the tests also see which calls show it.
    TutorialHand* MakeHand() {
        for (const char* name : {"HandA", "HandB"}) {
            EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(
                root_ / (std::string(name) + ".json"),
                json{{"type", "Material"},
                     {"_shader", "Opacity"},
                     {"_floats", json::array({json{{"name", "_Opacity"}, {"value", 1}}})}}
                    .dump()));
        }
        eng::GameObject* go = Spawn(
            {{"name", "Hand"},
             {"active", false},
             {"components", json::array({json{{"type", "TutorialHand"}, {"_handMaterial", {"HandA", "HandB"}}}})}});
        return go ? go->GetComponent<TutorialHand>() : nullptr;
    }
    // The material file holds an opacity of 1, so a 0 read here comes from the loaded material
    // that the hand has changed.
    static float Opacity(const char* material) {
        return eng::Resources::Load<eng::Material>(material)->GetFloat("_Opacity");
    }
};

// The times count from FadeOut: after 0.5 s the opacity is still 1, at 0.875 s it is in between,
// and by 1.125 s the pointer is hidden and the callback has run. The extra second at the end shows
// that it runs once.
TEST_F(TutorialHandTest, FadeOutCallsBackAfterAboutASecondAndHidesThePointer) {
    TutorialHand* hand = MakeHand();
    ASSERT_NE(hand, nullptr);
    hand->SetupTutHand({3, -4, 0});
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_EQ(hand->transform()->position(), eng::Vector3(3, -4, 0));
    EXPECT_EQ(Opacity("HandA"), 0);
    hand->FadeIn();
    Run(0.25);
    EXPECT_EQ(Opacity("HandA"), 1);
    EXPECT_EQ(Opacity("HandB"), 1);

    int calls = 0;
    hand->FadeOut(0.5f, [&] { ++calls; });
    Run(0.5);
    EXPECT_EQ(hand->Opacity(), 1) << "the delay and one frame pass before the fade";
    Run(0.375);  // 0.875 s
    EXPECT_EQ(calls, 0);
    EXPECT_GT(hand->Opacity(), 0);
    EXPECT_LT(hand->Opacity(), 1);
    Run(0.25);  // 1.125 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Opacity("HandB"), 0);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    Run(1);
    EXPECT_EQ(calls, 1);
}

// Placing the pointer again cancels the fade and drops its callback, so after a full second the
// opacity is still 0. Both fades share one counter, so the final 1 also shows that the cancelled
// callback did not turn up late.
TEST_F(TutorialHandTest, SetupStopsARunningFadeIn) {
    TutorialHand* hand = MakeHand();
    ASSERT_NE(hand, nullptr);
    int calls = 0;
    hand->FadeIn([&] { ++calls; });
    EXPECT_TRUE(hand->gameObject()->activeSelf()) << "fading in shows a hidden pointer";
    hand->SetupTutHand({0, 0, 0});
    Run(1);
    EXPECT_EQ(hand->Opacity(), 0);
    EXPECT_EQ(calls, 0);

    hand->FadeIn([&] { ++calls; });
    Run(0.25);
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialHandTest, ACallbackMayStartTheNextHint) {
    TutorialHand* hand = MakeHand();
    ASSERT_NE(hand, nullptr);
    hand->SetupTutHand({0, 0, 0});
    hand->FadeIn();
    Run(0.25);
    // The callback shows the pointer again at a new place. FadeOut therefore mustn't hide it or
    // touch its opacity after calling back, or the new hint would vanish at once.
    hand->FadeOut(0, [hand] {
        hand->SetupTutHand({1, 1, 0});
        hand->FadeIn();
    });
    Run(1);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_EQ(hand->Opacity(), 1);
    EXPECT_EQ(hand->transform()->position(), eng::Vector3(1, 1, 0));
}

// ---- PriceTag ----

TEST_F(InterfaceWidgetTest, APriceTagShowsPlainDigitsThroughTheMainCamera) {
    // The camera has to exist before the tag is spawned, because the canvas is expected to point
    // at it right after instantiation, with no frame in between.
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<CameraController>();
    eng::GameObject* go =
        Spawn({{"name", "PriceTag"},
               {"components", json::array({json{{"type", "Canvas"}, {"_renderMode", "WorldSpace"}},
                                           json{{"type", "PriceTag"}, {"_text", {{"ref", "label"}}}}})},
               {"children",
                json::array({json{
                    {"name", "Label"}, {"id", "label"}, {"components", json::array({json{{"type", "Text"}}})}}})}});
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<eng::Canvas>()->worldCamera(), cam->GetComponent<eng::Camera>());
    // The price is written without a group separator, unlike AnimateText, which would show 1,500
    // in English.
    go->GetComponent<PriceTag>()->SetPrice(1500);
    EXPECT_EQ(go->transform()->GetChild(0)->gameObject()->GetComponent<eng::Text>()->text(), "1500");
}

}  // namespace
