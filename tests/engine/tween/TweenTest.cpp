/*
 * Runs tweens in an engine stepped 0.1 s a frame and compares positions, handle states, callback
 * counts and log lines with values worked out by hand. A test makes transforms and tweens, calls
 * Step to run frames, then reads the result; a tween made between steps first moves in the next
 * one, so a 1 s tween needs ten. Two helper components give a colour to fade and a tween started
 * from inside a frame. Callbacks capture the test's locals by reference, so those locals must
 * outlive the tweens using them. The last test builds its own engines to see what remains of a
 * tween after its engine.
 */
#include "tests/engine/tween/TweenTest.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::Near;
using test::TweenTest;

// Something with a colour, destroyed under its tween.
class Tint : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

private:
    Color color_ = Color::White();
};

// Starts a tween in its Update of a chosen frame and waits a second in a routine begun then.
class Starter : public Behaviour {
public:
    std::uint64_t startFrame = 0;
    std::uint64_t tweenDoneFrame = 0;
    std::uint64_t waitDoneFrame = 0;
    std::uint64_t awaitedFrame = 0;

protected:
    void Update() override {
        // Exact equality, since Update runs again in later frames and the tween and its routines
        // must start once.
        if (Time::frameCount() != startFrame) return;
        Tween t = TweenMoveX(transform(), 1, 1.0f).OnComplete([this] { tweenDoneFrame = Time::frameCount(); });
        StartRoutine(WaitASecond());
        StartRoutine(AwaitTween(t));
    }

private:
    Routine WaitASecond() {
        co_await WaitForSeconds(1);
        waitDoneFrame = Time::frameCount();
    }
    // The handle is a by-value parameter, which a coroutine copies into its own frame; a reference
    // to Update's local would dangle after the first suspension.
    Routine AwaitTween(Tween t) {
        co_await t.WaitForCompletion();
        awaitedFrame = Time::frameCount();
    }
};

// The first 0.1 s step brings x to 1, nine steps leave the tween unfinished at 0.9 s, and the
// tenth ends it.
TEST_F(TweenTest, ATweenMadeInFrameNFirstMovesInFrameNPlusOne) {
    Transform* t = NewTransform();
    Step(2);
    const std::uint64_t made = frame();
    std::uint64_t completedIn = 0;
    TweenMoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completedIn = frame(); });
    EXPECT_EQ(t->position().x, 0.0f);
    Step();
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    Step(8);
    EXPECT_EQ(completedIn, 0u);
    Step();
    EXPECT_EQ(completedIn, made + 10);
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, InsideAFrameItEndsWithWaitForSecondsAndWakesItsAwaiterNext) {
    GameObject* go = GameObject::Create("Starter");
    auto* s = go->AddComponent<Starter>();
    // Made during frame 3, the tween first moves in frame 4, so its tenth step falls in frame 13,
    // where the one-second wait ends as well.
    s->startFrame = 3;
    Step(15);
    EXPECT_EQ(s->tweenDoneFrame, 13u);
    EXPECT_EQ(s->waitDoneFrame, 13u);
    // Routines run before tweens, so the awaiting routine sees the end a frame later.
    EXPECT_EQ(s->awaitedFrame, 14u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStandsStill) {
    Transform* scaled = NewTransform("Scaled");
    Transform* unscaled = NewTransform("Unscaled");
    // With the scale at 0 a scaled tween gains no time however many frames run; SetUpdate(true)
    // and the true given to DelayedCall make those two ignore the scale.
    Time::SetTimeScale(0);
    bool scaledDone = false, unscaledDone = false;
    TweenMoveX(scaled, 5, 0.5f).OnComplete([&] { scaledDone = true; });
    TweenMoveX(unscaled, 5, 0.5f).SetUpdate(true).OnComplete([&] { unscaledDone = true; });
    Tweening::DelayedCall(
        0.3f,
        [&] {
            unscaled->SetLocalScale({2, 2, 2});
        },
        true);
    Step(5);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(unscaled->position().x, 5.0f);
    EXPECT_EQ(unscaled->localScale().x, 2.0f);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(scaled->position().x, 0.0f);

    // At half speed a frame is worth 0.05 s, so nine frames bring the 0.5 s tween to 0.45 s and
    // the tenth finishes it.
    Time::SetTimeScale(0.5f);
    Step(9);
    EXPECT_FALSE(scaledDone);
    Step();
    EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, DelayWaitsBeforeReadingTheStartValue) {
    Transform* t = NewTransform();
    std::vector<std::string> events;
    // The third step uses up the 0.3 s delay, and then OnStart runs and the start value is read,
    // with x still at 4. The next step covers 0.1 of 0.5 s, a fifth of the way from 4 to 10, which
    // gives 5.2.
    TweenMoveX(t, 10, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear).OnStart([&] { events.push_back("start"); });
    Step(2);
    EXPECT_TRUE(events.empty());
    t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(t->position().x, 4.0f);
    Step();
    EXPECT_NEAR(t->position().x, 4 + 6 * 0.2f, 1e-5f);
    Step(4);
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // x at 0.5, 1.2, 1.5, 2.8 and at the end (3 loops of 1 s)
    };
    // At 1.2 s the second loop is 0.2 through: Restart gives 2, Yoyo has come back from 10 to 8,
    // and Incremental adds the 10 already covered to give 12. Yoyo's third loop runs forward
    // again, so it ends at 10.
    const Case cases[] = {
        {LoopType::Restart, {5, 2, 5, 8, 10}},
        {LoopType::Yoyo, {5, 8, 5, 8, 10}},
        {LoopType::Incremental, {5, 12, 15, 28, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* t = NewTransform();
        int steps = 0, completes = 0;
        TweenMoveX(t, 10, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        // Frames between samples; their running sums 5, 12, 15, 28 and 30 are the sample times in
        // tenths of a second.
        for (int f : {5, 7, 3, 13, 2}) {
            Step(f);
            seen.push_back(t->position().x);
        }
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-4f) << "sample " << i;
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, AnEvenYoyoEndsWhereItBeganAndEndlessLoopsCompleteTheirCycle) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    TweenScale(a, 3, 0.5f).SetLoops(2, LoopType::Yoyo);
    Tween endless = TweenMoveY(b, 4, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    EXPECT_TRUE(std::isinf(endless.Duration()));
    Step(10);
    EXPECT_EQ(a->localScale(), Vector3(1, 1, 1));
    Step(3);  // 1.3 s: second cycle, going back
    EXPECT_NEAR(b->position().y, 2.8f, 1e-4f);
    bool completed = false;
    endless.OnComplete([&] { completed = true; });
    // An endless tween has no last loop to jump to, so Complete finishes the cycle under way; that
    // one runs backwards, so y ends at 0 and not 4.
    endless.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(b->position().y, 0.0f);  // the end of a backward cycle
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
    Transform* rel = NewTransform("Relative", {1, 1, 0});
    Transform* from = NewTransform("From", {1, 1, 0});
    Transform* fromValue = NewTransform("FromValue", {1, 1, 0});
    // SetRelative adds the given value to the start: (1,1,0) + (2,0,0) = (3,1,0). A bare From
    // swaps the ends, so the given point is the start and the old position the goal. From(-7) sets
    // the start and leaves the goal at 3.
    TweenMove(rel, {2, 0, 0}, 0.5f).SetRelative();
    TweenMove(from, {5, 5, 0}, 0.5f).From();
    TweenMoveX(fromValue, 3, 0.5f).From(-7.0f);
    // From jumps at once.
    EXPECT_EQ(from->position(), Vector3(5, 5, 0));
    EXPECT_EQ(fromValue->position().x, -7.0f);
    Step(5);
    EXPECT_EQ(rel->position(), Vector3(3, 1, 0));
    EXPECT_EQ(from->position(), Vector3(1, 1, 0));
    EXPECT_EQ(fromValue->position().x, 3.0f);

    Log::Capture log;
    TweenMoveX(rel, 0, 1).From(Vector3(1, 2, 3));
    EXPECT_TRUE(log.ContainsPart("From: the value is not of the type this tween animates"));
}

TEST_F(TweenTest, ControlPauseGotoRewindRestart) {
    Transform* t = NewTransform();
    int starts = 0, completes = 0;
    // Auto-kill is off so that the tween outlives its completion; Rewind and Restart below need a
    // living tween to act on.
    Tween tw =
        TweenMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] {
            ++completes;
        });
    Step(3);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Step(3);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(), 0.3f, 1e-5f);
    tw.Play();
    Step(2);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);

    tw.Goto(0.8f);
    EXPECT_NEAR(t->position().x, 8.0f, 1e-4f);
    EXPECT_FALSE(tw.IsPlaying());  // Goto pauses unless asked to play
    // Goto applies the value inside the call, without a step, and reaching the end this way fires
    // OnComplete too.
    tw.Goto(1.0f, true);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tw.IsActive());  // auto-kill is off

    tw.Rewind();
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_FALSE(tw.IsComplete());
    tw.Restart();
    Step(10);
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(starts, 2);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillTargetDropsCompletionUnlessAskedToComplete) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    std::vector<std::string> events;
    TweenMoveX(a, 10, 1).OnComplete([&] { events.push_back("a.x complete"); }).OnKill([&] {
        events.push_back("a.x kill");
    });
    TweenScale(a, 2, 1).OnComplete([&] { events.push_back("a.scale complete"); });
    TweenMoveX(b, 10, 1).OnComplete([&] { events.push_back("b complete"); });
    TweenMoveY(b, 10, 1).OnComplete([&] { events.push_back("b.y complete"); });
    Step(3);
    EXPECT_TRUE(Tweening::IsTweening(a));
    EXPECT_EQ(Tweening::Kill(a), 2);
    EXPECT_FALSE(Tweening::IsTweening(a));
    EXPECT_EQ(events, std::vector<std::string>{"a.x kill"});
    const Vector3 frozen = a->position();

    EXPECT_EQ(Tweening::Kill(b->gameObject()), 0);  // the transform is the target, not its object
    events.clear();
    // With true, the tweens jump to their end values and fire OnComplete in the order they were
    // made, before the call returns.
    EXPECT_EQ(Tweening::Kill(b, true), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"b complete", "b.y complete"}));
    EXPECT_EQ(b->position(), Vector3(10, 10, 0));

    Step(10);
    EXPECT_EQ(a->position(), frozen);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ADestroyedTargetsTweenDiesSilently) {
    Transform* t = NewTransform();
    auto* sprite = t->gameObject()->AddComponent<Tint>();
    bool completed = false;
    int kills = 0;
    Tween move = TweenMoveX(t, 10, 1).OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
    Tween fade = TweenFade(sprite, 0, 1).OnComplete([&] { completed = true; });
    // The 5 s delay and the lack of auto-kill would carry this tween past the 1.2 s run below, so
    // its death must come from the loss of its target.
    Tween waiting = TweenScale(t, 2, 1).SetDelay(5).SetAutoKill(false);
    Step(3);
    Log::Capture log;
    Destroy(t->gameObject());
    Step(12);
    EXPECT_FALSE(completed);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Transform* t = NewTransform();
    Transform* other = NewTransform("Other");
    std::vector<std::string> events;

    // Kills itself from OnUpdate, and makes a new tween from its OnKill.
    Tween self;
    // The lambda reads self through a reference and first runs in a later pass, after the
    // assignment has filled the handle in. x is 1 after one step and 2 after the second, where the
    // kill happens.
    self = TweenMoveX(t, 10, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (t->position().x >= 2) self.Kill();
    });
    self.OnKill([&] {
        events.push_back("self killed");
        TweenMoveY(t, 5, 0.2f).OnComplete([&] { events.push_back("follow-up done"); });
    });
    // Kills a tween made before it and one made after, then restarts a third.
    Tween victimBefore = TweenScaleX(other, 3, 1);
    // Lasts a single step, so its kill comes during the first pass, between the two victims in
    // creation order.
    TweenMoveZ(other, 1, 0.1f).OnComplete([&] {
        Tweening::Kill(other);
        events.push_back("killer done");
    });
    Tween victimAfter = TweenScaleY(other, 3, 1);
    // Every tween made in a callback waits for the next pass.
    int chained = 0;
    // A run books the next call, which waits for the following pass, so chained grows by one per
    // step until 5. The function refers to itself by reference, so chain must stay alive until the
    // last call.
    std::function<void()> chain = [&] {
        if (++chained < 5) Tweening::DelayedCall(0, chain);
    };
    Tweening::DelayedCall(0, chain);

    Step(1);
    EXPECT_EQ(chained, 1);
    EXPECT_FALSE(victimBefore.IsActive());
    EXPECT_FALSE(victimAfter.IsActive());
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"killer done", "self killed"}));
    EXPECT_FALSE(self.IsActive());
    Step(4);
    EXPECT_EQ(chained, 5);
    EXPECT_EQ(events.back(), "follow-up done");
    EXPECT_EQ(t->position(), Vector3(2, 5, 0));
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ACallbackMayKillEverythingOrReplaceItself) {
    Transform* t = NewTransform();
    int updates = 0, replaced = 0;
    Tween a = TweenMoveX(t, 1, 1);
    // The callback replaces itself while running: the first step counts in updates, the second in
    // replaced. The y tween ends in that second step, after a has been updated, and its KillAll
    // leaves nothing for the third.
    a.OnUpdate([&] {
        ++updates;
        a.OnUpdate([&] { ++replaced; });
    });
    TweenMoveY(t, 1, 0.2f).OnComplete([] { Tweening::KillAll(); });
    TweenMoveZ(t, 1, 1);
    Step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
    Transform* t = NewTransform();
    Log::Capture log;
    TweenMoveX(t, 3, 0.2f).OnStart([] { throw std::runtime_error("boom"); });
    Step(2);
    EXPECT_TRUE(log.Contains("Exception in a tween callback: boom"));
    EXPECT_EQ(t->position().x, 3.0f);
}

TEST_F(TweenTest, HandlesOutliveTheirTween) {
    Transform* t = NewTransform();
    Tween tw = TweenMoveX(t, 1, 0.1f);
    Tween copy = tw;
    EXPECT_TRUE(copy == tw);
    Step();
    EXPECT_FALSE(tw.IsActive());
    // The slot is reused; the old handle still reads dead and ignores calls.
    Tween next = TweenMoveY(t, 1, 1);
    // These calls go through a stale handle; had they reached the tween now in the slot, next
    // would no longer be playing.
    tw.Kill();
    tw.Pause();
    tw.SetEase(Ease::InBack).OnComplete([] { FAIL(); });
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_FALSE(tw == next);
    EXPECT_EQ(Tween().Duration(), 0.0f);
    Tween().Kill();
}

TEST_F(TweenTest, GetterSetterTweensForEveryValueType) {
    float f = 0;
    int i = 0;
    Vector2 v2{0, 0};
    Color c = Color::Black();
    double d = 1;
    // The int and the colour are checked on the way, so they are linear: 0.4 s gives 4 of 10 and
    // 0.4 in red, green and blue. The others keep the default ease and are compared at the end,
    // where the match is exact.
    Tweening::To([&] { return f; }, [&](float x) { f = x; }, 2.0f, 1);
    Tweening::To([&] { return i; }, [&](int x) { i = x; }, 10, 1).SetEase(Ease::Linear);
    Tweening::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(4, -4), 1);
    Tweening::To([&] { return c; }, [&](Color x) { c = x; }, Color::White(), 1).SetEase(Ease::Linear);
    Tweening::To([&] { return d; }, [&](double x) { d = x; }, 3, 1);
    Step(4);
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(Near(c, Color(0.4f, 0.4f, 0.4f, 1)));
    Step(6);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v2, Vector2(4, -4));
    EXPECT_EQ(c, Color::White());
    EXPECT_EQ(d, 3.0);
}

TEST_F(TweenTest, IdsAndCounts) {
    Transform* t = NewTransform();
    TweenMoveX(t, 1, 1).SetId("intro");
    TweenMoveY(t, 1, 1).SetId(7);
    Tween paused = TweenMoveZ(t, 1, 1);
    paused.Pause();
    EXPECT_EQ(Tweening::TotalActiveTweens(), 3);
    EXPECT_EQ(Tweening::TotalPlayingTweens(), 2);
    EXPECT_TRUE(Tweening::IsTweening("intro"));
    EXPECT_TRUE(Tweening::IsTweening(t));
    EXPECT_TRUE(Tweening::IsTweening(t, true));
    // An id set as a number is found by its text, so SetId(7) answers to "7".
    EXPECT_EQ(Tweening::Kill("7"), 1);
    EXPECT_EQ(Tweening::Kill("intro"), 1);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 1);
    EXPECT_EQ(Tweening::Play(t), 1);
    EXPECT_EQ(Tweening::TotalPlayingTweens(), 1);
}

TEST_F(TweenTest, BadValuesAreLoggedAndMadeSafe) {
    Transform* t = NewTransform();
    Log::Capture log;
    // The duration becomes 0, so the first step takes x straight to 5.
    Tween bad = TweenMoveX(t, 5, -1.0f);
    EXPECT_TRUE(log.ContainsPart("Tween duration -1 is not valid; using 0"));
    bad.SetDelay(std::nanf("")).SetLoops(0).SetEase(static_cast<Ease>(99));
    EXPECT_TRUE(log.ContainsPart("SetDelay: nan seconds is not valid; using 0"));
    EXPECT_TRUE(log.ContainsPart("SetEase: 99 is not an ease"));
    EXPECT_EQ(bad.Loops(), 1);
    Step();
    EXPECT_EQ(t->position().x, 5.0f);

    EXPECT_FALSE(TweenMove(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_TRUE(log.ContainsPart("TweenMove: the transform is missing or destroyed"));

    // Not-a-number ends leave the value alone.
    const float nan = std::nanf("");
    TweenMoveY(t, nan, 0.1f);
    EXPECT_FALSE(TweenRotate(t, {0, nan, 0}, 1).IsActive());
    // A quaternion of length 0 cannot be scaled to unit length, so it describes no rotation.
    EXPECT_FALSE(TweenRotateQuaternion(t, Quaternion(0, 0, 0, 0), 1).IsActive());
    Step();
    EXPECT_EQ(t->position(), Vector3(5, 0, 0));
    EXPECT_TRUE(log.ContainsPart("Tween end value is not a finite number"));
    EXPECT_TRUE(log.ContainsPart("TweenRotate: (0, nan, 0) is not a valid value"));
    EXPECT_TRUE(log.ContainsPart("TweenRotateQuaternion: (0, 0, 0, 0) is not a rotation"));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(TweenEngineTest, TweensDieQuietlyWithTheirEngine) {
    auto calls = std::make_shared<int>(0);
    Tween left;
    {
        Engine engine(std::make_unique<FixedStepClock>(0.1));
        Transform* t = GameObject::Create("A")->transform();
        left = TweenMoveX(t, 1, 1).OnComplete([calls] { ++*calls; }).OnKill([calls] { ++*calls; });
        Tweening::Sequence().Append(TweenMoveY(t, 1, 1)).AppendCallback([calls] { ++*calls; });
        engine.RunFrames(3);
        // The local pointer holds one reference and the copies in the three callbacks one each, 1
        // + 3. A callback that outlived the engine would keep the count above 1 below.
        EXPECT_EQ(calls.use_count(), 4);
    }
    // The engine goes after 0.3 s of the 1 s tweens, and neither OnComplete nor OnKill runs,
    // unlike when a target is destroyed.
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(calls.use_count(), 1);  // their callbacks are gone too
    EXPECT_FALSE(left.IsActive());
    left.Kill();

    // A new engine starts with a fresh manager and its own frame hook.
    Engine next(std::make_unique<FixedStepClock>(0.1));
    Transform* t = GameObject::Create("B")->transform();
    TweenMoveX(t, 2, 0.2f);
    next.RunFrames(2);
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_FALSE(left.IsActive());
}

}  // namespace
}  // namespace eng
