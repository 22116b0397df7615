/*
 * Tests sequences: where tweens land on the timeline, how loops, easing and seeking drive them,
 * and what happens to a tween once a sequence owns it. A frame lasts 0.1 s, so Step(5) advances
 * half a second and the expected positions can be worked out by hand. The tests build a sequence
 * completely before stepping, because one that has started refuses additions. Callbacks push into
 * local lists or counters, which show the order of events as well as their number.
 */
#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::Near;
using test::TweenTest;

class SequenceTest : public TweenTest {
protected:
    // The linear ease replaces the default one, so a move to 10 over 1 s is at 3 after three
    // frames. The sampled positions below depend on that.
    Tween MoveX(Transform* t, float x, float d) { return TweenMoveX(t, x, d).SetEase(Ease::Linear); }
    Tween MoveY(Transform* t, float y, float d) { return TweenMoveY(t, y, d).SetEase(Ease::Linear); }
    Tween MoveZ(Transform* t, float z, float d) { return TweenMoveZ(t, z, d).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensInTime) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Transform* c = NewTransform("C");
    std::vector<std::string> calls;
    Sequence s = Tweening::Sequence();
    // Append starts at the current end of the whole sequence, Join at the start of the tween
    // placed last, and Insert at a given time. So the second Append begins at 1 although the
    // joined move ends at 0.5, and the Join after Insert begins at 0.5 with the inserted tween.
    s.Append(MoveX(a, 10, 1))                                // 0 - 1
        .Join(MoveY(a, 5, 0.5f))                             // 0 - 0.5
        .Append(MoveX(b, 4, 1))                              // 1 - 2
        .Insert(0.5f, MoveZ(c, 2, 1))                        // 0.5 - 1.5
        .Join(TweenScale(c, 2, 0.5f).SetEase(Ease::Linear))  // 0.5 - 1
        .InsertCallback(0.3f, [&] { calls.push_back("0.3 at " + std::to_string(frame())); })
        .AppendCallback([&] { calls.push_back("end at " + std::to_string(frame())); })
        .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"0.3 at 3"});
    Step(2);  // 0.5
    EXPECT_TRUE(Near(a->position(), {5, 5, 0}));
    EXPECT_EQ(b->position().x, 0.0f);
    // Both tweens of c start at exactly 0.5, so on this frame they still show their start values.
    EXPECT_EQ(c->position().z, 0.0f);
    EXPECT_EQ(c->localScale().x, 1.0f);
    Step(5);  // 1.0
    EXPECT_TRUE(Near(a->position(), {10, 5, 0}));
    EXPECT_EQ(b->position().x, 0.0f);
    EXPECT_NEAR(c->position().z, 1.0f, 1e-4f);
    EXPECT_EQ(c->localScale().x, 2.0f);
    Step(5);  // 1.5
    EXPECT_NEAR(b->position().x, 2.0f, 1e-4f);
    EXPECT_EQ(c->position().z, 2.0f);
    EXPECT_EQ(calls.size(), 1u);
    Step(5);  // 2.0
    EXPECT_EQ(b->position().x, 4.0f);
    // The appended callback sits at the very end, 2.0, and runs on the same frame as the
    // completion but before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"0.3 at 3", "end at 20", "complete"}));
    // Completing kills the sequence and its tweens by default, so the handle goes inactive and
    // nothing is left to count.
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, PrependAndIntervalsShiftWhatIsThere) {
    Transform* a = NewTransform();
    bool done = false;
    Sequence s = Tweening::Sequence();
    // Each prepend pushes everything already there later: the move starts at 0 - 0.5, the interval
    // shifts it to 0.5 - 1, and the 0.2 s tween to 0.7 - 1.2. The closing interval then brings the
    // length to 1.5.
    s.Append(MoveX(a, 1, 0.5f))  // ends up at 0.7 - 1.2
        .PrependInterval(0.5f)
        .Prepend(MoveY(a, 1, 0.2f))  // 0 - 0.2
        .AppendInterval(0.3f)
        .OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(2);
    EXPECT_EQ(a->position(), Vector3(0, 1, 0));
    Step(5);  // 0.7
    EXPECT_NEAR(a->position().x, 0.0f, 1e-6f);
    Step(5);  // 1.2
    EXPECT_EQ(a->position().x, 1.0f);
    // At 1.4 s all tweens are over, but the trailing interval still holds back completion until
    // frame 15.
    Step(2);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, ChainedTweensOfOneTargetStartWhereThePreviousEnded) {
    // Each tween reads its start value when the sequence reaches it, and loops rewind them all.
    struct Case {
        LoopType type;
        float expected[4];  // x at 0.5, 1.5, 2.5 and the end (two loops of 2 s)
    };
    // At 2.5 s the second loop is 0.5 s old. Restarting plays time 0.5 again, so x is 5; yoyo runs
    // back from 2 to time 1.5, so x is 15, and it finishes at the start.
    for (const Case& c : {Case{LoopType::Restart, {5, 15, 5, 20}}, Case{LoopType::Yoyo, {5, 15, 15, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* t = NewTransform();
        int middle = 0, steps = 0;
        Sequence s = Tweening::Sequence();
        s.Append(MoveX(t, 10, 1))
            .Append(MoveX(t, 20, 1))
            .InsertCallback(1.0f, [&] { ++middle; })
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; });
        // Frames to advance before each sample, not totals: they add up to 5, 15, 25 and 40.
        const int frames[] = {5, 10, 10, 15};
        for (int i = 0; i < 4; ++i) {
            Step(frames[i]);
            EXPECT_NEAR(t->position().x, c.expected[i], 1e-4f) << "sample " << i;
        }
        EXPECT_EQ(steps, 2);
        // Callbacks run going forward: twice when restarting, once with yoyo.
        EXPECT_EQ(middle, c.type == LoopType::Restart ? 2 : 1);
    }
}

TEST_F(SequenceTest, InstantStepsReplayEveryLoop) {
    Transform* t = NewTransform();
    int sets = 0;
    Tweening::Sequence()
        .Append(TweenScale(t, 2, 0).OnComplete([&] { ++sets; }))
        .AppendInterval(0.5f)
        .Append(TweenScale(t, 3, 0))
        .AppendInterval(0.5f)
        .SetLoops(2);
    std::vector<float> seen;
    // Samples fall at 0.2, 0.7, 1.2 and 1.7 s, inside the intervals, so each shows the scale set
    // by the latest zero-length tween. The loop restarts at 1.0, which is why 2 returns at the
    // third sample.
    for (int f : {2, 5, 5, 5}) {
        Step(f);
        seen.push_back(t->localScale().x);
    }
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 2, 3}));
    EXPECT_EQ(sets, 2);
}

TEST_F(SequenceTest, ItsTweensBelongToIt) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Tween child = MoveX(a, 1, 1);
    Sequence s = Tweening::Sequence().Append(child);
    // The child is counted through its sequence, not as a second playing tween.
    EXPECT_EQ(Tweening::TotalPlayingTweens(), 1);

    Log::Capture log;
    // The call is logged and otherwise ignored: the child goes on and reaches 0.5 after five
    // frames.
    child.Pause();
    EXPECT_TRUE(log.ContainsPart("Pause: a tween inside a sequence is run by its sequence"));
    Step(5);
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);

    // Settled once it plays.
    s.Append(MoveX(b, 1, 1));
    EXPECT_TRUE(log.ContainsPart("Append: a sequence cannot change once it has started"));
    Tween started = MoveX(b, 1, 1);
    Step();
    // Both are refused, for different reasons: one has run a frame by itself, the other still
    // belongs to s.
    Tweening::Sequence().Append(started).Append(child);
    EXPECT_TRUE(log.ContainsPart("Append: the tween has already started"));
    EXPECT_TRUE(log.ContainsPart("Append: the tween is already inside a sequence"));

    s.Pause();
    // A child has no playing state of its own here: it pauses and dies with its sequence.
    EXPECT_FALSE(child.IsPlaying());
    s.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, KillingOrDestroyingAChildsTargetStopsOnlyThatChild) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Transform* c = NewTransform("C");
    std::vector<std::string> events;
    Sequence s = Tweening::Sequence();
    s.Append(MoveX(a, 10, 1).OnComplete([&] { events.push_back("a complete"); }).OnKill([&] {
         events.push_back("a kill");
     }))
        .Join(MoveX(b, 10, 1).OnComplete([&] { events.push_back("b complete"); }))
        .Join(MoveX(c, 10, 1).OnComplete([&] { events.push_back("c complete"); }))
        .OnComplete([&] { events.push_back("sequence complete"); });
    Step(3);
    // Killing by target reaches into the sequence and counts the one child it stops. Its move
    // stays at 3, where frame 3 left it.
    EXPECT_EQ(Tweening::Kill(a), 1);
    Destroy(b->gameObject());
    EXPECT_TRUE(Tweening::IsTweening(c));
    EXPECT_FALSE(Tweening::IsTweening(a));
    Step(7);
    EXPECT_NEAR(a->position().x, 3.0f, 1e-4f);
    EXPECT_EQ(c->position().x, 10.0f);
    // Neither a nor b reports completion, yet the sequence still runs its full second and
    // completes. The kill callback of a ran once, and the end of the sequence does not repeat it.
    EXPECT_EQ(events, (std::vector<std::string>{"a kill", "c complete", "sequence complete"}));
}

TEST_F(SequenceTest, KillTargetMatchesASequenceOnlyThroughItsOwnTarget) {
    Transform* a = NewTransform("A");
    GameObject* owner = GameObject::Create("Owner");
    bool completed = false;
    Tweening::Sequence().Append(MoveX(a, 1, 1)).SetTarget(owner).OnComplete([&] { completed = true; });
    // The result is 1 because only the sequence matches; its child goes with it, as the total of 0
    // below shows. No frame has run yet, so a never leaves 0.
    EXPECT_EQ(Tweening::Kill(owner), 1);
    Step(12);
    EXPECT_FALSE(completed);
    EXPECT_EQ(a->position().x, 0.0f);
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, EaseDelayNestingAndComplete) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    std::vector<std::string> events;
    Sequence inner = Tweening::Sequence().Append(MoveX(a, 1, 0.5f)).Append(MoveX(a, 2, 0.5f));
    Sequence outer = Tweening::Sequence();
    outer.Append(inner)
        .Append(MoveY(b, 10, 1))
        .AppendCallback([&] { events.push_back("callback"); })
        .SetDelay(0.2f)
        .SetEase(Ease::InQuad)
        .OnComplete([&] { events.push_back("complete"); });
    // The length is the nested second plus the 1 s move; the 0.2 s delay is not part of it.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Step(2);
    EXPECT_EQ(a->position().x, 0.0f);
    // Twelve frames less the delay is 1 s, half of the 2 s. In-quad turns 0.5 into 0.25, so the
    // timeline stands at 0.5 s, where the first inner move has just ended.
    Step(10);  // 1 s in: an in-quad sequence is a quarter through
    EXPECT_NEAR(a->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(b->position().y, 0.0f);
    // Jumping to the end still runs the callback on the way, before the completion, and the nested
    // sequence dies with the outer one.
    outer.Complete();
    EXPECT_EQ(a->position().x, 2.0f);
    EXPECT_EQ(b->position().y, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RewindAndGotoPutEveryTweenInPlace) {
    Transform* t = NewTransform();
    Sequence s = Tweening::Sequence();
    // Without auto-kill off, reaching the end through Goto(2.0f) would kill the sequence, and
    // there would be nothing to rewind or restart.
    s.Append(MoveX(t, 10, 1)).Append(MoveY(t, 10, 1)).SetAutoKill(false);
    Step(15);
    EXPECT_TRUE(Near(t->position(), {10, 5, 0}));
    // Going back across the boundary at 1 s also returns the second tween to its start, so y is 0
    // again.
    s.Goto(0.5f);
    EXPECT_TRUE(Near(t->position(), {5, 0, 0}));
    s.Goto(2.0f);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(t->position(), Vector3(10, 10, 0));
    s.Rewind();
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
    s.Restart();
    Step(12);
    EXPECT_TRUE(Near(t->position(), {10, 2, 0}));
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    Transform* t = NewTransform();
    std::vector<std::string> events;
    Sequence s = Tweening::Sequence();
    s.AppendCallback([&] { events.push_back("first"); })
        .AppendInterval(0.2f)
        .AppendCallback([&] {
            events.push_back("kill");
            // The lambda reads s by reference when it runs, so s has to outlive the stepping. The
            // kill takes effect at once: the callback joined at the same time and the move after
            // it never run.
            s.Kill();
        })
        .JoinCallback([&] { events.push_back("after kill"); })
        .Append(MoveX(t, 1, 1))
        .OnKill([&] { events.push_back("killed"); });
    Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "kill", "killed"}));
    EXPECT_EQ(t->position().x, 0.0f);
}

}  // namespace
}  // namespace eng
