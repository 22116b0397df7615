/*
 * Renders small scenes without a window and probes single pixels to check how cameras and sprites
 * combine. The tests cover camera depth, culling masks, clearing, render textures, sorting, sprite
 * transforms, viewports, the limited screen shape and cutting at the near plane. A test builds its
 * objects, calls CaptureScreen() or a camera's Render(), and compares a pixel with the flat colour
 * expected there, often through a table of cases. Where cases share objects, the loop sets or
 * removes them again so that no case sees the one before.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayers.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

using namespace eng;
using rendertest::Near;

namespace {

const Color kSky{0.2f, 0.2f, 0.8f, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};
const Color kCyan{0, 1, 1, 1}, kWhite{1, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// Layer indices, used as bit positions in culling masks: kHud = 5 becomes 1 << 5 = 32.
constexpr int kHud = 5, kRtOnly = 6, kHidden = 7;

class SceneRenderTest : public rendertest::RenderFixture {
protected:
    // The game's main camera, a HUD camera on layer kHud drawn after it, and a camera that
    // renders layer kRtOnly into a texture shown by a sprite in the main view.
    void Build(float hudDepth) {
        // Depth 0 is the reference for the others: the photo camera at -5 draws earlier, and
        // hudDepth decides whether the HUD comes before or after.
        main_ = AddCamera("Main", {0, 0, -65}, 0);
        main_->SetFieldOfView(50);
        main_->SetBackgroundColor(kSky);
        // Takes out bits 32, 64 and 128, so the main camera sees every layer but those three.
        main_->SetCullingMask(~((1 << kHud) | (1 << kRtOnly) | (1 << kHidden)));
        main_->gameObject()->SetTag("MainCamera");

        hud_ = AddCamera("Hud", {0, 0, -10}, hudDepth);
        hud_->SetOrthographic(true);
        // The size is half the view height: 160 units on a 160-pixel screen, one pixel per unit.
        // The badge at {-10, 40} lies 10 pixels left of the centre and 40 above it.
        hud_->SetOrthographicSize(80);
        // Resets depth and leaves the colours, so the main camera's picture survives under the
        // HUD.
        hud_->SetClearFlags(CameraClearFlags::Depth);
        hud_->SetCullingMask(1 << kHud);

        rt_ = std::make_shared<RenderTexture>(32, 32);
        // Drawn before the main camera, so the texture is filled by the time the picture sprite
        // shows it in the same frame.
        photo_ = AddCamera("Photo", {100, 0, -10}, -5);
        photo_->SetOrthographic(true);
        photo_->SetOrthographicSize(4);
        photo_->SetBackgroundColor(kWhite);
        photo_->SetCullingMask(1 << kRtOnly);
        photo_->SetTargetTexture(rt_);

        AddSprite("Far", kRed, {0, 0, 0}, 10);
        // Taking the sprite as one unit wide, it reaches 2 units from its centre at distance 45.
        // Seen at the red sprite's distance of 65 that covers 2 * 65 / 45, about 2.9 units. The
        // probe at x = 4.2 therefore falls outside the green and inside the red, which ends at 5.
        AddSprite("Near", kGreen, {0, 0, -20}, 4);
        AddSprite("Badge", kYellow, {-10, 40, 0}, 20, kHud);
        AddSprite("Subject", kCyan, {100, 0, 0}, 4, kRtOnly);
        // None of the three masks includes this layer, so the sky must show where it stands.
        AddSprite("Hidden", kGrey, {-10, -20, 0}, 6, kHidden);
        auto* shown = AddSprite("Picture", kWhite, {10, -20, 0}, 8);
        // 32 pixels at 32 per unit make one unit, scaled to 8. The photo camera also sees 8 units,
        // so the picture shows its subject at true size, and a probe 3.5 units off centre lands on
        // the white border.
        shown->SetSprite(Sprite::FromTexture(rt_, {0.5f, 0.5f}, 32.0f));
    }

    Camera* main_ = nullptr;
    Camera* hud_ = nullptr;
    Camera* photo_ = nullptr;
    std::shared_ptr<RenderTexture> rt_;
};

TEST_F(SceneRenderTest, CamerasComposeByDepthWithTheirMasksAndTargets) {
    Build(1);
    engine_.Frame();
    const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
    ASSERT_EQ(img.width(), kW);
    ASSERT_EQ(img.height(), kH);
    ASSERT_EQ(Camera::main(), main_);

    struct Check {
        const char* what;
        // The camera that projects the world point to a pixel. It matters for the badge: the HUD
        // camera puts the same coordinates on another pixel than the main one.
        Camera* cam;
        Vector3 world;
        Color expected;
    } checks[] = {
        {"cleared background", main_, {-15, -28, 0}, kSky},
        {"nearer sprite wins the overlap", main_, {0, 0, 0}, kGreen},
        {"far sprite outside the near one", main_, {4.2f, 0, 0}, kRed},
        {"layer outside the culling mask", main_, {-10, -20, 0}, kSky},
        {"later camera draws over without clearing", hud_, {-10, 40, 0}, kYellow},
        {"render texture content", main_, {10, -20, 0}, kCyan},
        {"render texture clear colour", main_, {10 + 3.5f, -20 - 3.5f, 0}, kWhite},
    };
    for (const Check& p : checks) {
        EXPECT_PRED2(Near, Probe(img, *p.cam, p.world), p.expected) << p.what;
    }
    // The HUD camera did not clear what the main camera drew.
    EXPECT_PRED2(Near, Probe(img, *main_, {0, 0, 0}), kGreen);
}

TEST_F(SceneRenderTest, AnEarlierSolidCameraIsClearedAway) {
    Build(-1);  // the HUD now draws first and the main camera's clear covers it
    const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
    // Probed through the HUD camera, since that is where the badge was drawn. Yellow here would
    // mean the main camera had not cleared what came before it.
    EXPECT_PRED2(Near, Probe(img, *hud_, {-10, 40, 0}), kSky);
}

TEST_F(SceneRenderTest, HeadlessFramesDrawOnlyWhenAsked) {
    Build(1);
    auto& pipeline = engine_.Service<RenderPipeline>();
    // Starts the count from zero, so the check below speaks for the three frames alone.
    pipeline.ResetStats();
    engine_.RunFrames(3);
    EXPECT_EQ(pipeline.drawnCount(), 0);
    // Still transparent, so the photo camera did not draw into its texture during those frames
    // either.
    EXPECT_PRED2(Near, rt_->ReadPixels().Pixel(16, 16), Color::Clear());

    // A one-shot render of a disabled camera still happens.
    photo_->SetEnabled(false);
    photo_->Render();
    // The camera shows 8 units on 32 pixels, 4 per unit. The 4-unit subject covers pixels 8 to 23,
    // so pixel 16 is inside it and pixel 1 on the white background.
    EXPECT_PRED2(Near, rt_->ReadPixels().Pixel(16, 16), kCyan);
    EXPECT_PRED2(Near, rt_->ReadPixels().Pixel(1, 1), kWhite);
}

TEST_F(SceneRenderTest, RenderTextureSurvivesPngRoundTrip) {
    Build(1);
    photo_->Render();
    const PixelImage read = rt_->ReadPixels();
    const wt_test::TempFolder dir("render");
    const auto file = dir / "photo.png";
    ASSERT_TRUE(read.SavePNG(file));
    auto loaded = PixelImage::LoadPNG(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 32);
    EXPECT_EQ(loaded->height(), 32);
    // Compared exactly rather than with Near: PNG is lossless, so any difference is a fault in
    // writing or reading. The encoding in memory below has to meet the same standard without a
    // file.
    EXPECT_TRUE(*loaded == read);

    auto decoded = PixelImage::DecodePNG(read.EncodePNG());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(*decoded == read);

    // Must exist before the failing calls, as it counts their messages. Both failures are reported
    // by an empty result and one log line apiece, two in all.
    Log::Capture log;
    // Four bytes cannot be a PNG, whose signature alone takes eight.
    EXPECT_FALSE(PixelImage::DecodePNG(std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(PixelImage::LoadPNG("/nonexistent/wt.png"));
    EXPECT_EQ(log.Count("Could not"), 2u);
}

// Two overlapping sprites; which one ends up on top.
TEST_F(SceneRenderTest, SortingLayerThenOrderThenDistance) {
    SortingLayers::Reset();
    // Listed from back to front. The setting is global, hence the Reset() before it and the one at
    // the end, which keeps these names from reaching other tests.
    SortingLayers::Configure(std::vector<std::string>{"Back", "Default", "Front"});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        // The camera stands at z = -10 and looks toward larger z, so the smaller z is the nearer
        // sprite: -5 is 5 units away, 0 is 10 and 5 is 15.
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        // Where layer, order and distance are all equal, B is expected on top because it was added
        // later.
        bool aOnTop;
    } cases[] = {
        {"nearer wins at equal order", "Default", 0, -5, "Default", 0, 0, true},
        {"higher order beats distance", "Default", 0, -5, "Default", 1, 5, false},
        {"front layer beats order", "Front", -10, 5, "Default", 10, -5, true},
        {"back layer loses to default", "Back", 10, -5, "Default", 0, 5, false},
        {"registration order breaks ties", "Default", 0, 0, "Default", 0, 0, false},
    };
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(2);
    for (const Case& c : cases) {
        SpriteRenderer* a = AddSprite("A", kRed, {0, 0, c.zA}, 2);
        SpriteRenderer* b = AddSprite("B", kGreen, {0, 0, c.zB}, 2);
        a->SetSortingLayerName(c.layerA);
        a->SetSortingOrder(c.orderA);
        b->SetSortingLayerName(c.layerB);
        b->SetSortingOrder(c.orderB);
        const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
        EXPECT_PRED2(Near, img.Pixel(kW / 2, kH / 2), c.aOnTop ? kRed : kGreen) << c.what;
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        // Both sprites are destroyed and a frame is run before the next case adds its own pair;
        // any left behind would cover the same centre pixel.
        engine_.Frame();
    }
    SortingLayers::Reset();
}

TEST_F(SceneRenderTest, RotatedAndFlippedSpritesFollowTheirTransform) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(8);  // 10 pixels per unit
    cam->SetBackgroundColor(Color::Black());
    // Left half red, right half green.
    PixelImage halves(16, 1);
    for (int x = 0; x < 16; ++x) halves.SetPixel(x, 0, x < 8 ? kRed : kGreen);
    auto tex = Texture::FromPixels(halves);
    // Keeps a hard edge between the halves; smoothing would mix red and green around the middle.
    tex->SetFilterMode(FilterMode::Point);
    SpriteRenderer* sr = AddSprite("S", kWhite, {0, 0, 0}, 1);
    sr->SetSprite(Sprite::FromTexture(tex, {0.5f, 0.5f}, 4.0f));  // 4 x 0.25 units
    sr->transform()->SetLocalScale({1, 8, 1});                    // 4 x 2

    struct Case {
        const char* what;
        float angle;
        // The flip is tested upright and the turn without a flip, so a failing case points to one
        // of the two.
        bool flipX;
        // A quarter turn takes {-1.5, 0} to {0, -1.5}, which puts the red half at the bottom. The
        // turned sprite is 2 units wide and reaches x = -1, so the old left probe at -1.5 finds
        // the background.
        Vector3 probe;
        Color expected;
    } cases[] = {
        {"upright, left is red", 0, false, {-1.5f, 0, 0}, kRed},
        {"flipped, left is green", 0, true, {-1.5f, 0, 0}, kGreen},
        {"turned 90 degrees, red is below", 90, false, {0, -1.5f, 0}, kRed},
        {"turned 90 degrees, green is above", 90, false, {0, 1.5f, 0}, kGreen},
        {"turned 90 degrees, nothing at the old left", 90, false, {-1.5f, 0, 0}, Color::Black()},
    };
    for (const Case& c : cases) {
        sr->transform()->SetLocalEulerAngles({0, 0, c.angle});
        sr->SetFlipX(c.flipX);
        const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
        EXPECT_PRED2(Near, Probe(img, *cam, c.probe), c.expected) << c.what;
    }
}

TEST_F(SceneRenderTest, ViewportRectLimitsClearAndDrawing) {
    Camera* left = AddCamera("Left", {0, 0, -10}, 0);
    left->SetOrthographic(true);
    left->SetBackgroundColor(kRed);
    // Given as fractions of the screen: x, y, width and height. On the 90-pixel screen each camera
    // gets 45 pixels.
    left->SetRect({0, 0, 0.5f, 1});
    Camera* right = AddCamera("Right", {0, 0, -10}, 1);
    right->SetOrthographic(true);
    right->SetBackgroundColor(kGreen);
    right->SetRect({0.5f, 0, 0.5f, 1});
    AddSprite("Centre", kYellow, {0, 0, 0}, 1);

    const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
    // Taken in opposite corners: the right camera draws later, and a clear reaching beyond its own
    // rect would have turned this pixel green.
    EXPECT_PRED2(Near, img.Pixel(2, 2), kRed);
    EXPECT_PRED2(Near, img.Pixel(kW - 3, 2), kGreen);
    // Each camera centres the sprite in its own half.
    EXPECT_PRED2(Near, img.Pixel(kW / 4, kH / 2), kYellow);
    EXPECT_PRED2(Near, img.Pixel(3 * kW / 4, kH / 2), kYellow);
    EXPECT_EQ(right->pixelWidth(), kW / 2);
    // Counted from the left edge of the whole screen, not of the camera's rect: the right half
    // starts at 45 and its middle is 45 + 22.5 = 67.5.
    EXPECT_NEAR(right->WorldToScreenPoint({0, 0, 0}).x, 3 * kW / 4.0f, 0.01f);
}

TEST_F(SceneRenderTest, AWideOutputKeepsAPortraitScreenInItsMiddle) {
    // At a height of 160 the limit allows 160 * 9 / 16 = 90 pixels of width. The remaining 310 are
    // split evenly, so the screen area starts at x = 155.
    device_->SetMaxAspect(9.0f / 16.0f);
    device_->OnResize(400, 160);
    ASSERT_EQ(device_->outputWidth(), 400);
    EXPECT_EQ(device_->screenWidth(), kW);
    EXPECT_EQ(device_->screenHeight(), kH);
    EXPECT_EQ(device_->screenArea().x, (400 - kW) / 2);
    Camera* cam = AddCamera("Main", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetBackgroundColor(kRed);
    AddSprite("Centre", kYellow, {0, 0, 0}, 1);

    const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
    // The captured picture is the screen area alone, without the bars beside it, so pixel 1
    // already shows the camera's background.
    ASSERT_EQ(img.width(), kW);
    EXPECT_PRED2(Near, img.Pixel(1, 1), kRed);
    EXPECT_PRED2(Near, img.Pixel(kW / 2, kH / 2), kYellow);
    EXPECT_EQ(cam->pixelWidth(), kW);

    // A tall output uses all of it.
    device_->OnResize(90, 200);
    // 90 / 200 = 0.45 is below the limit of 0.5625, so nothing is cut off and the area starts at
    // 0.
    EXPECT_EQ(device_->screenWidth(), 90);
    EXPECT_EQ(device_->screenHeight(), 200);
    EXPECT_EQ(device_->screenArea().x, 0);
}

}  // namespace

namespace {

// Geometry behind the camera must not come back mirrored; a floor running under the camera is
// cut at the near plane and still fills the view below the horizon.
TEST_F(SceneRenderTest, QuadsAreCutAtTheNearPlane) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetFieldOfView(60);
    cam->SetBackgroundColor(kSky);
    SpriteRenderer* floor = AddSprite("Floor", kGreen, {0, -1, 0}, 60);
    // Lays the sprite flat, one unit below the camera. Its 60 units run from z = -30 to 30 and so
    // pass under the camera at z = -10 and on behind it, which puts corners on both sides of the
    // near plane.
    floor->transform()->SetLocalEulerAngles({90, 0, 0});
    // Ten units behind the camera and centred on its axis: projected without a cut it would come
    // out mirrored in the middle of the view, where the last case looks.
    SpriteRenderer* behind = AddSprite("Behind", kRed, {0, 0, -20}, 5);

    struct Case {
        const char* what;
        bool floorOn;
        bool behindOn;
        int x, y;  // top-left pixel
        Color expected;
    } cases[] = {
        {"floor below the horizon", true, false, kW / 2, kH - 3, kGreen},
        {"floor under the camera, bottom corner", true, false, 2, kH - 2, kGreen},
        {"sky above the horizon", true, false, kW / 2, 3, kSky},
        {"nothing from behind the camera", false, true, kW / 2, kH / 2, kSky},
    };
    for (const Case& c : cases) {
        // Both switches are set in each case, so the floor and the sprite behind are shown one at
        // a time and cannot hide each other's faults.
        floor->SetEnabled(c.floorOn);
        behind->SetEnabled(c.behindOn);
        const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
        EXPECT_PRED2(Near, img.Pixel(c.x, c.y), c.expected) << c.what;
    }
}

}  // namespace
