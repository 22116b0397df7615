/*
 * Runs the transform tweens frame by frame and compares the resulting positions, rotations and
 * scales with values worked out by hand. Record steps one tween until it dies and keeps a sample
 * per frame, for tests that look at the whole path; others step a fixed number of 0.1 s frames and
 * check where things landed. Points on the way are checked under a linear ease, while many
 * landings are compared exactly. Shakes draw on the global random state, so the tests seed it
 * before starting them.
 */
#include "engine/core/Random.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

using test::Near;
using test::TweenTest;

class TransformTweensTest : public TweenTest {
protected:
    // Records a value every frame until the tween is gone.
    template <class F>
    auto Record(const Tween& t, F read) {
        std::vector<decltype(read())> out;
        // Sampling follows the step, so the first entry is the state after one frame and the last
        // is the finished state. A tween that is paused or loops forever would keep this from
        // returning.
        while (t.IsActive()) {
            Step();
            out.push_back(read());
        }
        return out;
    }
};

TEST_F(TransformTweensTest, MovesWorldLocalAndSingleAxes) {
    Transform* parent = NewTransform("Parent", {10, 0, 0});
    Transform* child = NewTransform("Child");
    child->SetParent(parent, false);
    Transform* axes = NewTransform("Axes", {1, 2, 3});
    // Tweens apply in the order they were made: the parent moves first, then the child
    // reaches its world end from wherever the parent now is.
    TweenLocalMoveY(parent, 4, 0.5f);
    // With the parent at (10, 4, 0) by the last frame, the child needs local (-10, 1, 0) to stand
    // at its world end. Had it been placed before the parent moved, that frame's move would carry
    // it off.
    TweenMove(child, {0, 5, 0}, 0.5f);
    TweenMoveX(axes, -1, 0.5f);
    TweenLocalMoveZ(axes, 9, 0.3f);
    TweenScaleY(axes, 3, 0.5f);
    Step(5);
    EXPECT_TRUE(Near(child->position(), {0, 5, 0}));
    EXPECT_EQ(parent->localPosition(), Vector3(10, 4, 0));
    // The two single-axis moves run side by side, each leaving the other's axis alone, and y keeps
    // its initial 2.
    EXPECT_EQ(axes->position(), Vector3(-1, 2, 9));
    EXPECT_EQ(axes->localScale(), Vector3(1, 3, 1));
}

TEST_F(TransformTweensTest, AJumpHopsAndLandsOnItsEndPoint) {
    Transform* t = NewTransform("Jumper", {0, 1, 0});
    Tween jump = TweenJump(t, {4, 1, 2}, 2.0f, 2, 0.8f).SetEase(Ease::Linear);
    const std::vector<Vector3> path = Record(jump, [&] { return t->position(); });
    // Eight frames for two hops make four frames a hop, so entries 1 and 5 are the tops and
    // entries 3 and 7 the landings.
    ASSERT_EQ(path.size(), 8u);
    EXPECT_TRUE(Near(path[0], {0.5f, 1 + 2 * 0.75f, 0.25f}));  // hop height 4u(1-u), u = 0.25
    EXPECT_TRUE(Near(path[1], {1, 3, 0.5f}));                  // the top of the first hop
    EXPECT_TRUE(Near(path[3], {2, 1, 1}));                     // the first landing
    EXPECT_TRUE(Near(path[5], {3, 3, 1.5f}));
    EXPECT_EQ(path.back(), Vector3(4, 1, 2));

    // Eased the default way it still lands exactly, and a local jump lands in local space.
    Transform* parent = NewTransform("Parent", {5, 5, 5});
    Transform* child = NewTransform("Child");
    child->SetParent(parent, false);
    TweenLocalJump(child, {1, 0, 0}, 1, 3, 0.7f);
    Step(7);
    EXPECT_EQ(child->localPosition(), Vector3(1, 0, 0));
}

TEST_F(TransformTweensTest, RotationTheShortWayOrTheWholeWay) {
    struct Case {
        float from, to;
        RotateMode mode;
        float turned;  // signed degrees actually travelled
    };
    // Fast takes the short way, so 10 to 350 turns -20, and a target of 720 is no turn at all.
    // FastBeyond360 travels the plain difference. The two add modes treat the second angle as the
    // amount to turn, so 30 with 400 ends at 430, which reads as 70.
    const Case cases[] = {
        {10, 350, RotateMode::Fast, -20},         {10, 350, RotateMode::FastBeyond360, 340},
        {0, 720, RotateMode::FastBeyond360, 720}, {0, 720, RotateMode::Fast, 0},
        {0, 270, RotateMode::WorldAxisAdd, 270},  {30, 400, RotateMode::LocalAxisAdd, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " mode " +
                     std::to_string(static_cast<int>(c.mode)));
        Transform* t = NewTransform();
        t->SetEulerAngles({0, 0, c.from});
        float angle = c.from, travelled = 0;
        Tween spin = TweenRotate(t, {0, 0, c.to}, 2.0f, c.mode).SetEase(Ease::Linear).OnUpdate([&] {
            const float now = t->eulerAngles().z;
            // Summing small signed steps keeps full turns that the final angle alone would hide.
            // This needs less than 180 degrees a frame: the fastest case turns 720 over 20 frames,
            // or 36 each.
            travelled += math::DeltaAngle(angle, now);
            angle = now;
        });
        while (spin.IsActive()) Step();
        EXPECT_NEAR(travelled, c.turned, 0.01f);
        EXPECT_NEAR(math::DeltaAngle(t->eulerAngles().z, c.from + c.turned), 0.0f, 1e-3f);
    }
}

TEST_F(TransformTweensTest, QuaternionAndLocalRotation) {
    Transform* parent = NewTransform("Parent");
    parent->SetEulerAngles({0, 0, 90});
    Transform* child = NewTransform("Child");
    child->SetParent(parent, false);
    TweenLocalRotate(child, {0, 0, 45}, 0.5f);
    Transform* q = NewTransform("Quaternion");
    const Quaternion end = math::EulerToQuat({0, 90, 0});
    TweenRotateQuaternion(q, end, 0.5f).SetEase(Ease::Linear);
    Step(2);
    // Two of five linear frames cover 40% of the 90 degree turn.
    EXPECT_NEAR(glm::degrees(glm::angle(q->rotation())), 36.0f, 1e-2f);
    Step(3);
    EXPECT_NEAR(child->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(child->eulerAngles().z, 135.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // matters.
    EXPECT_GT(std::abs(glm::dot(q->rotation(), end)), 1.0f - 1e-6f);
}

TEST_F(TransformTweensTest, AShakeEndsWhereItStartedAndASeedReplaysIt) {
    Transform* t = NewTransform("Shaken", {3, -2, 7});
    auto shake = [&] {
        // Both runs start from the same seed and the same place, since the first shake puts the
        // transform back. The recorded paths can therefore be compared exactly.
        Random::InitState(1234);
        Tween s = TweenShakePosition(t, 1.0f, 2.0f, 10, 90);
        return Record(s, [&] { return t->position(); });
    };
    const std::vector<Vector3> first = shake();
    const std::vector<Vector3> second = shake();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.back(), Vector3(3, -2, 7));
    float farthest = 0;
    for (const Vector3& p : first) {
        farthest = std::max(farthest, glm::length(p - Vector3(3, -2, 7)));
        EXPECT_EQ(p.z, 7.0f);  // a float strength shakes the screen plane only
    }
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LE(farthest, 2.0f + 1e-4f);

    Random::InitState(99);
    TweenShakePosition(t, 1.0f, 2.0f);
    Step(3);
    // The index matches the step count: first[2] was recorded after three steps.
    EXPECT_NE(t->position(), first[2]);  // another seed, another shake
    Step(7);
    EXPECT_EQ(t->position(), Vector3(3, -2, 7));
}

TEST_F(TransformTweensTest, ShakesAndPunchesOfEveryKindReturnToTheStart) {
    Transform* t = NewTransform("Target", {1, 2, 3});
    // A rotation and scale other than the defaults, so that a tween ending at identity or at scale
    // 1 fails.
    t->SetLocalEulerAngles({0, 0, 30});
    t->SetLocalScale({2, 2, 2});
    const Quaternion rotation = t->localRotation();
    bool moved = false;
    int calls = 0;
    auto check = [&](Tween tw) {
        tw.OnUpdate([&] {
            // Remembers whether the target left its start on some frame. Without this a tween that
            // does nothing would pass the checks below.
            moved |= t->localPosition() != Vector3(1, 2, 3) || t->localScale() != Vector3(2, 2, 2) ||
                     std::abs(glm::dot(t->localRotation(), rotation)) < 1.0f - 1e-6f;
        });
        while (tw.IsActive()) Step();
        EXPECT_TRUE(moved) << "shake or punch #" << calls;
        ++calls;
        moved = false;
        EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
        EXPECT_GT(std::abs(glm::dot(t->localRotation(), rotation)), 1.0f - 1e-6f);
    };
    // Snapped offsets under one unit can all round to nothing: shake far enough to show.
    Random::InitState(7);
    check(TweenShakePosition(t, 0.5f, Vector3(3, 3, 3), 20, 180, true, false));
    check(TweenShakeRotation(t, 0.5f, 45));
    check(TweenShakeRotation(t, 0.5f, Vector3(0, 0, 20), 5));
    check(TweenShakeScale(t, 0.5f, 0.5f));
    check(TweenPunchPosition(t, {0, 1, 0}, 0.5f));
    check(TweenPunchRotation(t, {0, 0, 30}, 0.5f, 4, 0.5f));
    check(TweenPunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 10, 0));
}

TEST_F(TransformTweensTest, APunchGoesOutFirstAndElasticityZeroNeverPassesTheStart) {
    Transform* t = NewTransform();
    Tween punch = TweenPunchPosition(t, {0, 2, 0}, 1.0f, 10, 0).SetEase(Ease::Linear);
    const std::vector<Vector3> path = Record(punch, [&] { return t->position(); });
    EXPECT_TRUE(Near(path[0], {0, 2, 0}));  // the first swing is the whole punch
    for (const Vector3& p : path) {
        // With elasticity 0 the swings stay between the start and the full punch; the small margin
        // only absorbs rounding.
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 2.0f + 1e-5f);
    }
}

TEST_F(TransformTweensTest, ScalesAndDestroyedTransforms) {
    Transform* t = NewTransform();
    TweenScale(t, {2, 3, 4}, 0.2f);
    Step(2);
    EXPECT_EQ(t->localScale(), Vector3(2, 3, 4));
    TweenScale(t, 0.5f, 0.2f);
    Step(2);
    EXPECT_EQ(t->localScale(), Vector3(0.5f));

    Transform* gone = NewTransform("Gone");
    Destroy(gone->gameObject());
    // No frame runs between the two calls, so this covers a transform destroyed earlier in the
    // same frame: the new tween's handle is inactive from the outset.
    EXPECT_FALSE(TweenMove(gone, {1, 1, 1}, 1).IsActive());
}

}  // namespace
}  // namespace eng
