/*
 * Checks the main scene's cameras: the field of view for each screen shape, the moves with their
 * block on input, and the return from the doll house. The tests cut game time into steps that end
 * just before and just after an expected moment, so the step lengths carry the meaning and cannot
 * be merged or rounded freely. CameraController and UIManager are looked up only after the harness
 * has run its first frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterBootTypes.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

GameHarness::Options MainScene(int width = 540, int height = 960) {
    GameHarness::Options o;
    o.scene = "Main";
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

// Keeps a null entry for a missing camera, so the main camera stays at index 0 and the caller's
// check reports the gap.
std::vector<eng::Camera*> SceneCameras() {
    std::vector<eng::Camera*> cams;
    for (const char* name : {"Main Camera", "Camera3D", "CameraOverlay"}) {
        eng::GameObject* go = eng::GameObject::Find(name);
        cams.push_back(go ? go->GetComponent<eng::Camera>() : nullptr);
    }
    return cams;
}

// Half the visible width at the scene's plane (z = 0) for a field of view and aspect.
float HalfWidthAtScene(float fov, float aspect) {
    // CAM_Z is negative, so its negation is the distance to the plane. Half the vertical angle
    // gives the half height, and the aspect turns that into width: 60 degrees on 1080 by 2160
    // gives 0.577 * 0.5, about 0.289 times the distance.
    return -Configs::CAM_Z * std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f) * aspect;
}

TEST(CameraTest, FieldOfViewFollowsTheScreensShapeAndTheWidthIsMeasuredBeforeTheTallestWidening) {
    struct Case {
        int height;
        float fov, measuredWith;
    };
    // On the tallest screen the cameras end at 65 degrees but Bounds is measured with 60: about
    // 0.260 times the distance at aspect 0.45, where 65 degrees would give 0.287.
    const Case cases[] = {{1920, 50, 50}, {2160, 60, 60}, {2400, 65, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RegisterBootTypes();
        GameHarness h(MainScene(1080, c.height));
        h.Frames(2);
        CameraController* controller = CameraController::Instance();
        ASSERT_NE(controller, nullptr);
        for (eng::Camera* cam : SceneCameras()) {
            ASSERT_NE(cam, nullptr);
            EXPECT_FLOAT_EQ(cam->fieldOfView(), c.fov) << cam->gameObject()->name();
        }
        EXPECT_EQ(controller->MainCam(), SceneCameras()[0]);
        const float aspect = 1080.0f / static_cast<float>(c.height);
        EXPECT_NEAR(controller->Bounds().x, HalfWidthAtScene(c.measuredWith, aspect), 1e-3f);
    }
}

class CameraMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBootTypes();
        harness_.Frames(2);
        controller_ = CameraController::Instance();
        ui_ = UIManager::Instance();
        ASSERT_NE(controller_, nullptr);
        ASSERT_NE(ui_, nullptr);
    }
    eng::Vector3 CameraPos() const { return controller_->transform()->position(); }

    GameHarness harness_{MainScene()};
    CameraController* controller_ = nullptr;
    UIManager* ui_ = nullptr;
};

// The second move starts 0.3 s after the first and arrives between 0.7 and 0.8 s later. Input is
// still blocked after those 0.7 s, a full second after the first move began, so the killed move
// did not release it.
TEST_F(CameraMoveTest, ASecondMoveKillsTheFirstAndInputStaysBlockedUntilItArrives) {
    int first = 0, second = 0;
    controller_->MoveCamera({10, 10, 0}, 0, false, [&] { ++first; });
    EXPECT_FALSE(ui_->Interacable);
    harness_.Step(0.3);
    controller_->MoveCamera({4, 0, 20}, 0, false, [&] {
        ++second;
        EXPECT_FALSE(ui_->Interacable);  // the action runs before input comes back
    });
    harness_.Step(0.7);
    EXPECT_FALSE(ui_->Interacable);
    EXPECT_EQ(second, 0);
    harness_.Step(0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(ui_->Interacable);
    const eng::Vector3 p = CameraPos();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, Configs::CAM_Z, 1e-4);  // depth kept at the scene's unless asked
    harness_.Step(1.0);
    EXPECT_EQ(first, 0);
}

TEST_F(CameraMoveTest, AMoveWaitsForItsDelayAndChangesDepthOnlyWhenAsked) {
    controller_->MoveCamera({2, -3, -30}, 0.5f, true);
    harness_.Step(0.45);
    EXPECT_NEAR(CameraPos().x, 0, 1e-4);
    EXPECT_FALSE(ui_->Interacable);
    // 0.45 s and 0.85 s make 1.3 s, which covers the half-second delay and a move of at most 0.8
    // s.
    harness_.Step(0.85);
    EXPECT_NEAR(CameraPos().x, 2, 1e-4);
    EXPECT_NEAR(CameraPos().y, -3, 1e-4);
    EXPECT_NEAR(CameraPos().z, -30, 1e-4);
    EXPECT_TRUE(ui_->Interacable);
}

TEST(CameraDollHouseTest, TwoQuickReturnsFromTheDollHouseShowTheHomeRectangleOnceASecondAfterTheLast) {
    RegisterBootTypes();
    // No app-open advertisement to load: loading ends as soon as the ads gate asks for one.
    GameHarness::Options options;
    options.adsJson = R"({"units": {"tw-test-app-open": {"pattern": "F"}}})";
    GameHarness h(options);
    h.PrepareProfile({{"CurrentLevel", 4}, {"IsFirstOpen", 1}});
    ASSERT_TRUE(h.Boot());
    h.Step(0.5);
    GameManager* boot = GameManager::Instance();
    ASSERT_TRUE(h.StepUntil(
        [&] { return !boot->IsLoading && !UIManager::Instance()->IsShowSplash() && !boot->IsSceneLoading(); }, 3));
    // The launch brings up the home rectangle by itself; this leaves time for that before the
    // rectangle is hidden and the log opened, so only the returns are counted.
    h.Step(1.2);
    CameraController* controller = CameraController::Instance();
    UIManager* ui = UIManager::Instance();
    eng::Camera* houseCam = controller->Cam_DollHouse.get();
    ASSERT_NE(houseCam, nullptr);
    // Values away from the ones expected at the end, so the return has to set them itself.
    houseCam->SetOrthographicSize(12);
    houseCam->transform()->SetLocalPosition({3, 3, -10});
    auto* mediation = TallowindSDK::MediationManager::Instance();
    mediation->ShowMrec(false, false);

    eng::Log::Capture log;
    controller->MoveToDailyBook();
    EXPECT_FALSE(ui->Interacable);
    h.Step(0.5);
    controller->MoveToDailyBook();
    // Now 1.4 s after the first return and 0.9 s after the second. The first one's second has run
    // out without a rectangle, so the second call replaced it; the next step, to 1.1 s after the
    // second call, brings the only one.
    h.Step(0.9);
    EXPECT_EQ(log.Count("show mrect True"), 0u);
    EXPECT_FALSE(ui->Interacable);
    h.Step(0.2);
    EXPECT_EQ(log.Count("show mrect True"), 1u);
    EXPECT_TRUE(mediation->IsShowingMrec);
    EXPECT_TRUE(ui->Interacable);
    h.Step(2);
    EXPECT_EQ(log.Count("show mrect True"), 1u);
    EXPECT_FLOAT_EQ(houseCam->orthographicSize(), 30);
    const eng::Vector3 local = houseCam->transform()->localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, -5, 1e-4);
    const eng::Vector3 main = controller->transform()->position();
    EXPECT_NEAR(main.y, 6, 1e-4);
    EXPECT_NEAR(main.z, Configs::CAM_Z, 1e-4);
}

TEST(CameraDollHouseTest, ReturningWithoutTheDollHouseCameraDoesNothing) {
    RegisterBootTypes();
    GameHarness h(MainScene());
    h.Frames(2);
    CameraController* controller = CameraController::Instance();
    controller->Cam_DollHouse.reset();
    eng::Log::Capture log;
    controller->MoveToDailyBook();
    // Longer than the one-second delay, so a rectangle asked for late would still show in the log.
    h.Step(1.5);
    EXPECT_TRUE(UIManager::Instance()->Interacable);
    EXPECT_FALSE(log.ContainsPart("show mrect"));
    EXPECT_NEAR(controller->transform()->position().y, 0, 1e-4);
}

}  // namespace
