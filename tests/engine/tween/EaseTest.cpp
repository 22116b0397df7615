/*
 * Checks ease curves in three ways: rules that hold for each enum value, known values at chosen
 * times, and the extra parameters that shape back and elastic eases. Two of the tests turn the
 * integers from 0 up to kEaseCount into Ease values, so they need the enum to be contiguous from
 * zero. NameOf labels the results, and the in-out test also picks its eases by name, so the name
 * table must follow the enum's order, which the last test pins.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

// The enum's integer value is the index, so e must lie below the table's size.
std::string NameOf(Ease e) { return std::string(EnumNames<Ease>::Get()[static_cast<std::size_t>(e)]); }

class EveryEase : public ::testing::TestWithParam<int> {
protected:
    Ease ease() const { return static_cast<Ease>(GetParam()); }
};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOne) {
    EXPECT_EQ(EaseValue(ease(), 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease(), 1.0f), 1.0f);
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(EaseValue(ease(), -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease(), 1.5f), 1.0f);
}

TEST_P(EveryEase, ReachesItsEndsSmoothly) {
    // The formula itself must arrive at the ends, not only the clamp.
    EXPECT_NEAR(EaseValue(ease(), 1e-6f), 0.0f, 2e-3f);
    EXPECT_NEAR(EaseValue(ease(), 1.0f - 1e-6f), 1.0f, 2e-3f);
    // No jumps anywhere in between.
    float previous = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
        const float v = EaseValue(ease(), static_cast<float>(i) / 1000.0f);
        // The steepest circular start covers about sqrt(2 * 0.001) = 0.045 in one step, so 0.06
        // passes it but catches a real jump.
        EXPECT_LT(std::abs(v - previous), 0.06f) << "at t = " << i / 1000.0f;
        previous = v;
    }
}

INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::Range(0, kEaseCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NameOf(static_cast<Ease>(info.param));
                         });

TEST(EaseTest, InOutEasesPassTheMiddleAtHalfTime) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        const std::string name = NameOf(ease);
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // names that begin with InOut.
        if (name.rfind("InOut", 0) != 0) continue;
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-5f) << name;
        // And, but for the elastic one, are symmetric about it.
        if (name == "InOutElastic") continue;
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseValue(ease, t), 1.0f - EaseValue(ease, 1.0f - t), 1e-4f) << name;
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // At t = 0.5 an in ease and its out ease add up to 1, as 0.25 and 0.75 do for quad. InBack is
    // t * t * ((s + 1) * t - s), which with s = 1.70158 gives 0.25 * -0.35079 = -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << NameOf(c.ease);
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    // With no overshoot, back eases are cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // A larger overshoot dips deeper: at 0.2 the in-back value is -0.088 with 3, against about
    // -0.046 by default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f, 3.0f), EaseValue(Ease::InBack, 0.2f));
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f, 3.0f), EaseValue(Ease::OutBack, 0.8f));
    EXPECT_EQ(DefaultOvershoot(Ease::OutBack), kDefaultOvershoot);
    EXPECT_EQ(DefaultOvershoot(Ease::InOutElastic), kDefaultElasticAmplitude);
}

// How far past the end an ease swings, and how often it turns.
struct Swing {
    // The highest value sampled, not the excess over the end: 1.373 means 0.373 past it.
    float peak = 0;
    int turns = 0;
};
Swing SwingOf(Ease ease, float amplitude, float period) {
    Swing s;
    float previous = 0, direction = 0;
    for (int i = 1; i < 1000; ++i) {
        const float v = EaseValue(ease, static_cast<float>(i) / 1000.0f, amplitude, period);
        const float d = v - previous;
        if (d * direction < 0) ++s.turns;
        // Flat steps keep the last real direction, so a turn that pauses on equal samples still
        // counts once. The first step has no direction yet and counts as no turn.
        if (d != 0) direction = d;
        s.peak = std::max(s.peak, v);
        previous = v;
    }
    return s;
}

TEST(EaseTest, ElasticAmplitudeAndPeriodShapeTheSwing) {
    const Swing usual = SwingOf(Ease::OutElastic, kDefaultElasticAmplitude, kDefaultElasticPeriod);
    EXPECT_NEAR(usual.peak, 1.373f, 2e-3f);  // the classic out-elastic overshoot
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutElastic, 0.3f), EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.3f));
    EXPECT_GT(SwingOf(Ease::OutElastic, 2.0f, 0).peak, usual.peak + 0.5f);
    // A third of the usual 0.3 period gives roughly three times the turns; asking for twice leaves
    // room for sampling.
    EXPECT_GE(SwingOf(Ease::OutElastic, 1.0f, 0.1f).turns, 2 * usual.turns);
    // Below 1 the amplitude counts as 1, or the ease could not reach its end.
    EXPECT_FLOAT_EQ(SwingOf(Ease::OutElastic, 0.2f, 0).peak, usual.peak);
}

TEST(EaseTest, ContentNamesEveryEaseInOrder) {
    const auto names = EnumNames<Ease>::Get();
    // Stops the test here on a mismatch, since the lines below index into names.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kEaseCount));
    EXPECT_EQ(names[static_cast<int>(Ease::Linear)], "Linear");
    EXPECT_EQ(names[static_cast<int>(Ease::InSine)], "InSine");
    EXPECT_EQ(names[static_cast<int>(Ease::OutQuad)], "OutQuad");
    EXPECT_EQ(names[static_cast<int>(Ease::InOutCirc)], "InOutCirc");
    EXPECT_EQ(names[static_cast<int>(Ease::OutBack)], "OutBack");
    EXPECT_EQ(names[static_cast<int>(Ease::InOutBounce)], "InOutBounce");
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace eng
