/*
 * Gives engine tests an engine they advance by hand, and comparisons that print both values when
 * they fail. A test builds objects with NewTransform, moves time on with Step and checks the
 * outcome with Near. The test framework makes a new fixture for each test, so no engine is carried
 * over from one to the next.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng::test {

// An engine with a fixed 0.1 s step; frames are stepped by hand.
class TweenTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.1;

    // Each frame adds kStep, so Step(5) covers 0.5 s.
    void Step(int frames = 1) { engine_.RunFrames(frames); }
    std::uint64_t frame() const { return engine_.time().frameCount; }
    Transform* NewTransform(const char* name = "Object", Vector3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }

    Engine engine_{std::make_unique<FixedStepClock>(kStep)};
};

// Each axis is compared by itself, and a gap equal to eps still passes. A NaN on any axis fails,
// as it compares false.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float eps = 1e-4f) {
    const bool ok = std::abs(actual.r - expected.r) <= eps && std::abs(actual.g - expected.g) <= eps &&
                    std::abs(actual.b - expected.b) <= eps && std::abs(actual.a - expected.a) <= eps;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToHex() << " is not " << expected.ToHex();
}

}  // namespace eng::test
