/*
 * Checks how UIScaler sets the match value of a CanvasScaler on the same object from the ratio of
 * screen height to width. The screen gets its size before the component is added, and no frame is
 * stepped, so the match has to be settled by the time AddComponent returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIScaler.h"

namespace {

struct ScreenCase {
    int width;
    int height;
    float match;
};

class UIScalerTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(UIScalerTest, CreationSetsTheMatchFromTheScreenShape) {
    const ScreenCase c = GetParam();
    eng::Engine engine;
    ASSERT_TRUE(engine.Service<eng::GraphicsDevice>().InitHeadless(c.width, c.height));

    eng::GameObject* canvas = eng::GameObject::Create<eng::RectTransform>("Canvas");
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    // Starts from 0.5, which no case expects, so a UIScaler that left the value alone would fail.
    scaler->SetMatchWidthOrHeight(0.5f);
    canvas->AddComponent<UIScaler>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << " x " << c.height;
}

// Only a ratio above 1.7 gives 0: 1701 / 1000 = 1.701 does, the landscape 1080 / 1920 = 0.56 does
// not.
INSTANTIATE_TEST_SUITE_P(Screens, UIScalerTest,
                         ::testing::Values(ScreenCase{1080, 1920, 0.0f},  // 1.78: follow the width
                                           ScreenCase{1536, 2048, 1.0f},  // 1.33: follow the height
                                           ScreenCase{1000, 1700, 1.0f},  // exactly 1.7
                                           ScreenCase{1000, 1701, 0.0f}, ScreenCase{1920, 1080, 1.0f}));

TEST(UIScalerAlone, WithoutACanvasScalerItSaysSoAndChangesNothing) {
    eng::Engine engine;
    eng::Log::Capture log;
    eng::GameObject::Create<eng::RectTransform>("Bare")->AddComponent<UIScaler>();
    EXPECT_TRUE(log.ContainsPart("TW Error: UIScaler on 'Bare' has no CanvasScaler"));
}

}  // namespace
