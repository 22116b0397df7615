/*
 * Checks a Camera's conversions between world, viewport and screen space against worked numbers
 * and against their own inverses, then the choice of main camera and the refusal of bad settings.
 * The fixture sizes a headless device before Make creates any camera, since aspect and pixel
 * positions depend on that size. Make gives each camera the same field of view and orthographic
 * size, which the expected values rely on.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"

#include <glm/gtx/norm.hpp>

using namespace eng;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // 540 / 960 gives the aspect of 0.5625, and the screen centre is (270, 480).
    CameraTest() { EXPECT_TRUE(device_.InitHeadless(540, 960)); }

    // Sets the values for both projections; ortho only selects which of them applies.
    Camera* Make(Vector3 pos, Vector3 euler, bool ortho) {
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->SetOrthographic(ortho);
        c->SetFieldOfView(50);
        c->SetOrthographicSize(30);
        return c;
    }

    Engine engine_;
    GraphicsDevice device_;
};

TEST_F(CameraTest, GameCameraFramesTheWorldAndMirrorsBehindItself) {
    // Viewport y of -1 is three half-heights below the centre. At depth -65 a half-height is
    // -30.31, so y comes out near +90.9.
    Camera* cam = Make({0, 0, -65}, {0, 0, 0}, false);
    // Viewport (0, -1) at depth -65: behind the camera, so x and y come out mirrored.
    ExpectNear(cam->ViewportToWorldPoint({0, -1, -65}), {17.05f, 90.94f, -130}, 0.02f, "behind the camera");
    // At depth 65 the half-height is 65 * tan(25°) = 30.31, and times the aspect the half-width is
    // 17.05.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 65}), {17.05f, 30.31f, 0}, 0.02f, "top right at z = 0");
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 65}), {0, 0, 0}, 1e-4f, "centre");
    ExpectNear(cam->WorldToViewportPoint({17.05f, 90.94f, -130}), {0, -1, -65}, 1e-3f, "back again");
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {270, 480, 65}, 1e-3f, "screen centre");
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
}

// Every pair of conversions undoes the other, in front of and behind the camera.
TEST_F(CameraTest, ConversionsRoundTrip) {
    struct Case {
        const char* what;
        Vector3 pos;
        Vector3 euler;
        bool ortho;
        Rect rect;
    } cases[] = {
        {"perspective", {0, 0, -65}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {"perspective, turned", {3, -2, -40}, {10, -25, 5}, false, {0, 0, 1, 1}},
        {"perspective, half viewport", {0, 5, -65}, {0, 0, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"orthographic, turned", {1, 2, -10}, {0, 30, 15}, true, {0, 0, 1, 1}},
    };
    // The last point lies behind every camera in the table.
    const Vector3 worlds[] = {{0, 0, 0}, {12, -20, 3}, {-5, 8, -30}, {2, 2, -100}};
    // Includes negative depths and positions outside the 540 x 960 screen, so a conversion that
    // clamped would fail.
    const Vector3 screens[] = {{10, 20, 5}, {500, 900, 65}, {270, 480, -65}, {-40, 1200, -3}};
    for (const Case& c : cases) {
        Camera* cam = Make(c.pos, c.euler, c.ortho);
        cam->SetRect(c.rect);
        for (const Vector3& w : worlds) {
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 2e-3f, c.what);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 2e-3f, c.what);
            // A ray through a point's screen position passes through the point (in front only).
            const Vector3 s = cam->WorldToScreenPoint(w);
            if (s.z > cam->nearClipPlane()) {
                const Ray ray = cam->ScreenPointToRay(s);
                const Vector3 to = w - ray.origin;
                // Removing the part of "to" that runs along the ray leaves the distance from the
                // point to the ray. This needs a direction of unit length.
                EXPECT_LT(glm::length(to - ray.direction * glm::dot(to, ray.direction)), 2e-3f) << c.what;
            }
        }
        for (const Vector3& s : screens) {
            // Wider tolerance, because these are pixels with values up to 1200.
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f, c.what);
            ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(s)), s, 1e-3f, c.what);
        }
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTagged) {
    Camera* a = Make({}, {}, false);
    Camera* b = Make({}, {}, false);
    // Two enabled cameras exist, but without the tag neither counts as main.
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject()->SetTag("MainCamera");
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{b});
}

TEST_F(CameraTest, UnusableSettingsAreLoggedAndRefused) {
    Camera* cam = Make({}, {}, false);
    Log::Capture log;
    // NaN compares false with every number, so a plain "too small" or "too large" test would let
    // it through.
    cam->SetFieldOfView(std::nanf(""));
    cam->SetOrthographicSize(0);
    cam->SetNearClipPlane(-1);
    // Starts at 2, wholly outside the 0 to 1 viewport.
    cam->SetRect({2, 2, 1, 1});
    EXPECT_EQ(cam->fieldOfView(), 50);
    EXPECT_EQ(cam->orthographicSize(), 30);
    EXPECT_GT(cam->nearClipPlane(), 0);
    EXPECT_EQ(cam->rect(), (Rect{0, 0, 1, 1}));
    // One line for each refused call.
    EXPECT_EQ(log.lines().size(), 4u);
}

}  // namespace
