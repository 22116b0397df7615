/*
 * Steps an engine on a fixed clock, so that clip times, events and transitions can be checked to
 * the frame. A controller built in code drives a root object and two nested children; the tests
 * set its parameters, run frames and compare transforms, colour, active flag and event callbacks
 * with values worked out from the curves. A separate test registers a component and a float
 * property of its own and animates both.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

AnimationTrack Track(std::string path, std::string property, std::vector<Keyframe> keys,
                     TrackInterpolation interp = TrackInterpolation::Linear) {
    return {std::move(path), std::move(property), AnimationCurve(std::move(keys)), interp};
}

AnimationEvent Event(float time, std::string function, std::string text = "") {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.stringParameter = std::move(text);
    return e;
}

// A case that idles (looping pulse), closes on a trigger (and reports the end), and writes
// while a bool is set.
std::shared_ptr<AnimatorController> CaseController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Close", AnimatorParameterType::Trigger, 0}, {"IsWriting", AnimatorParameterType::Bool, 0}};
    // The number after the name is the state's speed. Idle's event at time 0 fires on entry and
    // again at the start of each loop.
    AnimatorState idle{"Idle", 1, {}};
    idle.clip.length = 1;
    idle.clip.loop = true;
    idle.clip.tracks = {Track("", "localScale.x", {{0, 1}, {0.5f, 2}, {1, 1}})};
    idle.clip.events = {Event(0, "OnPulse")};
    // This clip does not loop and no transition leads out of the state, so it stays on its last
    // pose. The event sits exactly at the clip's end, a moment that is easily skipped or repeated.
    AnimatorState closing{"Closing", 1, {}};
    closing.clip.length = 0.5f;
    closing.clip.tracks = {Track("Lid", "localPosition.y", {{0, 0}, {0.5f, -3}}),
                           Track("Lid", "alpha", {{0, 1}, {0.5f, 0}}),
                           Track("Lid/Hinge", "localEulerAngles.z", {{0, 0}, {0.5f, 90}})};
    closing.clip.events = {Event(0.5f, "OnAnimEnd", "closed")};
    AnimatorState writing{"Writing", 2, {}};
    writing.clip.length = 1;
    writing.clip.loop = true;
    writing.clip.tracks = {Track("Lid", "active", {{0, 0}}, TrackInterpolation::Constant)};
    c->states = {idle, closing, writing};
    c->defaultState = "Idle";
    AnimatorTransition anyClose{"Any", "Closing", {{"Close", AnimatorConditionMode::If, 0}}, false, 1};
    AnimatorTransition write{"Idle", "Writing", {{"IsWriting", AnimatorConditionMode::If, 0}}, false, 1};
    AnimatorTransition stop{"Writing", "Idle", {{"IsWriting", AnimatorConditionMode::IfNot, 0}}, false, 1};
    c->transitions = {anyClose, write, stop};
    c->Validate("test");
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The children are made before the controller is set, since its tracks find them by path from
    // the root. The callbacks come first too: setting the controller enters Idle and fires its
    // event at once, which the loop test counts as the first pulse.
    AnimatorTest() : engine_(std::make_unique<FixedStepClock>(0.1)) {
        root_ = GameObject::Create("Case");
        lid_ = GameObject::Create("Lid", root_->transform());
        hinge_ = GameObject::Create("Hinge", lid_->transform());
        lidSprite_ = lid_->AddComponent<SpriteRenderer>();
        anim_ = root_->AddComponent<Animator>();
        anim_->AddEventCallback("OnAnimEnd", [this](const AnimationEvent& e) {
            ends_.push_back(e.stringParameter);
            endFrames_.push_back(engine_.time().frameCount);
        });
        anim_->AddEventCallback("OnPulse", [this](const AnimationEvent&) { ++pulses_; });
        anim_->SetController(CaseController());
    }

    Engine engine_;
    GameObject* root_;
    GameObject* lid_;
    GameObject* hinge_;
    SpriteRenderer* lidSprite_;
    Animator* anim_;
    std::vector<std::string> ends_;
    std::vector<std::uint64_t> endFrames_;
    int pulses_ = 0;
};

TEST_F(AnimatorTest, TriggerLeadsToAClipWhoseEndEventFiresOnce) {
    EXPECT_EQ(anim_->currentStateName(), "Idle");
    engine_.RunFrames(5);  // half a pulse
    EXPECT_NEAR(root_->transform()->localScale().x, 2.0f, 1e-4f);

    anim_->SetTrigger("Close");
    // This frame takes the transition and leaves the new clip at time 0, so the end event comes
    // five frames later.
    engine_.Frame();
    EXPECT_EQ(anim_->currentStateName(), "Closing");
    const std::uint64_t entered = engine_.time().frameCount;
    // Twice the clip's length, so an event repeated while the last pose is held would add a second
    // entry to ends_.
    engine_.RunFrames(10);
    ASSERT_EQ(ends_, std::vector<std::string>{"closed"});
    EXPECT_EQ(endFrames_[0], entered + 5);  // 0.5 s at 0.1 s a frame
    // The clip holds its last frame, and the trigger was used up by the transition.
    EXPECT_EQ(anim_->currentStateName(), "Closing");
    EXPECT_NEAR(lid_->transform()->localPosition().y, -3.0f, 1e-4f);
    EXPECT_NEAR(lidSprite_->color().a, 0.0f, 1e-4f);
    EXPECT_NEAR(hinge_->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_GE(anim_->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, BoolsSwitchBackAndForthAndLoopsRepeatTheirEvents) {
    EXPECT_EQ(pulses_, 1);  // at the start of the default state
    engine_.RunFrames(25);  // 2.5 loops of a 1 s clip
    // The pulses fall at 0, 1 and 2 s.
    EXPECT_EQ(pulses_, 3);

    anim_->SetBool("IsWriting", true);
    engine_.Frame();
    EXPECT_EQ(anim_->currentStateName(), "Writing");
    EXPECT_FALSE(lid_->activeSelf());
    EXPECT_TRUE(anim_->GetBool("IsWriting"));
    engine_.RunFrames(3);
    // Three frames of 0.1 s at speed 2 are 0.6 s of a 1 s clip; the frame that entered the state
    // adds nothing.
    EXPECT_NEAR(anim_->normalizedTime(), 0.6f, 1e-4f);  // state speed 2

    anim_->SetBool("IsWriting", false);
    engine_.Frame();
    EXPECT_EQ(anim_->currentStateName(), "Idle");

    // Speed 0 freezes; Play jumps anywhere.
    anim_->SetSpeed(0);
    const float scale = root_->transform()->localScale().x;
    engine_.RunFrames(3);
    EXPECT_EQ(root_->transform()->localScale().x, scale);
    anim_->Play("Closing", 1.0f);
    // Checked without running a frame: Play applies the pose at once, here at normalized time 1,
    // the clip's end, even at speed 0.
    EXPECT_NEAR(lid_->transform()->localPosition().y, -3.0f, 1e-4f);
}

TEST_F(AnimatorTest, ReEnablingRestartsTheDefaultState) {
    anim_->SetTrigger("Close");
    engine_.RunFrames(2);
    // The state is Closing by now and its clip has begun; switching the component off and on drops
    // both.
    anim_->SetEnabled(false);
    anim_->SetEnabled(true);
    EXPECT_EQ(anim_->currentStateName(), "Idle");
    EXPECT_NEAR(anim_->normalizedTime(), 0.0f, 1e-6f);
    // A trigger set and cleared never fires.
    anim_->SetTrigger("Close");
    anim_->ResetTrigger("Close");
    engine_.Frame();
    EXPECT_EQ(anim_->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BadNamesAreLoggedNotFatal) {
    Log::Capture log;
    anim_->SetTrigger("Nope");
    // The same wrong name again: the count below stays at 1, so a mistake repeated in each frame
    // does not flood the log.
    anim_->SetTrigger("Nope");
    anim_->SetBool("Close", true);  // a trigger, not a bool
    anim_->Play("Nowhere");
    EXPECT_EQ(log.Count("no Trigger parameter 'Nope'"), 1u);
    EXPECT_TRUE(log.ContainsPart("no Bool parameter 'Close'"));
    EXPECT_TRUE(log.ContainsPart("no state 'Nowhere'"));
    EXPECT_EQ(anim_->currentStateName(), "Idle");

    // CaseController builds a new object on each call, so the faults added here do not reach other
    // tests. The two bad tracks and the bad transition are reported, and Idle must still play.
    auto broken = CaseController();
    broken->states[0].clip.tracks.push_back(Track("Missing", "localPosition.x", {{0, 1}}));
    broken->states[0].clip.tracks.push_back(Track("", "wobble", {{0, 1}}));
    broken->transitions.push_back({"Idle", "Ghost", {}, true, 1});
    broken->Validate("broken");
    anim_->SetController(broken);
    engine_.Frame();
    EXPECT_TRUE(log.ContainsPart("unknown state"));
    EXPECT_TRUE(log.ContainsPart("no object at path 'Missing'"));
    EXPECT_TRUE(log.ContainsPart("unknown property 'wobble'"));
    EXPECT_EQ(anim_->currentStateName(), "Idle");
}

}  // namespace

namespace {

struct Tinted : Component {
    Color tint = Color::White();
    Color color() const { return tint; }
    void SetColor(const Color& c) { tint = c; }
};

// Colour tracks reach components other modules register; custom float properties too.
TEST(AnimatorPropertiesTest, RegisteredColourComponentsAndFloatsAnimate) {
    Engine engine(std::make_unique<FixedStepClock>(0.25));
    // Both registrations come before the controller is set, so its tracks can be matched with
    // them.
    Animator::RegisterColorComponent<Tinted>();
    Animator::RegisterFloatProperty("test.weight", [](GameObject& go, float v) {
        go.transform()->SetLocalPosition({v, 0, 0});
    });
    GameObject* root = GameObject::Create("Root");
    auto* label = GameObject::Create("Label", root->transform())->AddComponent<Tinted>();
    auto c = std::make_shared<AnimatorController>();
    AnimatorState s{"Fade", 1, {}};
    s.clip.length = 1;
    s.clip.tracks = {Track("Label", "color.g", {{0, 1}, {1, 0}}), Track("", "test.weight", {{0, 0}, {1, 4}})};
    c->states = {s};
    root->AddComponent<Animator>()->SetController(c);
    // Two frames of 0.25 s reach the middle of the 1 s clip: green falls from 1 to 0.5 and the
    // weight rises from 0 to 2. Red stays 1, since a track for one channel must keep the others.
    engine.RunFrames(2);
    EXPECT_NEAR(label->tint.g, 0.5f, 1e-5f);
    EXPECT_EQ(label->tint.r, 1.0f);
    EXPECT_NEAR(root->transform()->localPosition().x, 2.0f, 1e-5f);
}

}  // namespace
