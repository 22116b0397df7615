/*
 * Checks how anchors, pivot, size delta and anchored position turn into rectangles, in reference
 * units on the canvas and in pixels on the screen. Expected values are worked out by hand from the
 * canvas scale, which is 0.5 on a 540 x 960 screen. The first test places the same elements on
 * several screens; the others change a parent, a pivot or an offset and read the result straight
 * back, without running a frame in between. Values that are not finite must be refused with a log
 * line and leave the old ones standing.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenConcepts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <limits>

using namespace eng;

namespace {

// The accessors tweens animate.
static_assert(AnchoredTweenTarget<RectTransform> && SizeDeltaTweenTarget<RectTransform>);
// Checked at compile time: a component that loses an accessor its tween needs stops this file from
// building.
static_assert(ColorTweenTarget<Image> && FillTweenTarget<Image> && ColorTweenTarget<Text>);
static_assert(AlphaTweenTarget<CanvasGroup>);

// Compares x and y only; z is left out. The default tolerance is a fiftieth of a pixel when screen
// positions are compared.
void ExpectNear(Vector3 a, Vector2 b, float eps = 0.02f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

class RectTransformTest : public uitest::UiFixture {};

// Elements authored against the 1080 x 1920 reference, checked in screen pixels on the
// reference scaled to 540 x 960, and on a taller 540 x 1170 screen matching width or height.
TEST_F(RectTransformTest, AnchorsAndPivotPlaceRectsOnScaledScreens) {
    struct Element {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Relative to the pivot, so the anchored position does not show in it: TopLeft, with its
        // pivot at (0, 1), reads (0, -96) although it is placed at (40, -40).
        Rect rect;  // expected local rect, reference units
    };
    // BottomBar's anchors span the parent's width, so its size delta is added to that: 1080 - 40 =
    // 1040 wide, from -520. Its height has no span to add to and is the plain 120.
    const Element elements[] = {
        {"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}},
        {"TopLeft", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {96, 96}, {0, -96, 96, 96}},
        {"Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}},
        {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 120}, {-520, 0, 1040, 120}},
    };
    struct Screen {
        int w, h;
        float match;
        float scale;
        Vector2 canvasSize;
        // expected screen corners (bottom-left, top-right) per element
        Vector2 corners[4][2];
    };
    // Matching height scales by 0.609, which leaves a canvas 540 / 0.609 = 886 units wide and
    // still 1920 high.
    const float tall = 1170.0f / 1920.0f;
    // TopLeft on the first screen: 40 units in at scale 0.5 is 20 pixels, so its top is at 960 -
    // 20 = 940 and its bottom 48 pixels lower, at 892.
    const Screen screens[] = {
        {540,
         960,
         0,
         0.5f,
         {1080, 1920},
         {{{220, 455}, {320, 505}}, {{20, 892}, {68, 940}}, {{0, 0}, {540, 960}}, {{10, 15}, {530, 75}}}},
        {540,
         960,
         1,
         0.5f,
         {1080, 1920},
         {{{220, 455}, {320, 505}}, {{20, 892}, {68, 940}}, {{0, 0}, {540, 960}}, {{10, 15}, {530, 75}}}},
        {540,
         1170,
         0,
         0.5f,
         {1080, 2340},
         {{{220, 560}, {320, 610}}, {{20, 1102}, {68, 1150}}, {{0, 0}, {540, 1170}}, {{10, 15}, {530, 75}}}},
        {540,
         1170,
         1,
         tall,
         {540 / tall, 1920},
         {{{270 - 100 * tall, 585 - 50 * tall}, {270 + 100 * tall, 585 + 50 * tall}},
          {{40 * tall, 1170 - 136 * tall}, {136 * tall, 1170 - 40 * tall}},
          {{0, 0}, {540, 1170}},
          {{20 * tall, 30 * tall}, {540 - 20 * tall, 150 * tall}}}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " match " << s.match);
        // The resize comes before the canvas is made, so the canvas is set up for this screen from
        // the start.
        device_->OnResize(s.w, s.h);
        Canvas* canvas = MakeCanvas("Canvas", s.match);
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-5f);
        EXPECT_NEAR(canvas->rectTransform()->rect().width, s.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->rectTransform()->rect().height, s.canvasSize.y, 0.01f);
        for (std::size_t i = 0; i < std::size(elements); ++i) {
            const Element& e = elements[i];
            SCOPED_TRACE(e.name);
            auto* rt = RectOf(GameObject::Create<RectTransform>(e.name, canvas->transform()));
            rt->SetAnchorMin(e.anchorMin);
            rt->SetAnchorMax(e.anchorMax);
            rt->SetPivot(e.pivot);
            rt->SetSizeDelta(e.sizeDelta);
            rt->SetAnchoredPosition(e.anchored);
            // The expected local rects hold for a 1080 x 1920 canvas. On the taller screens Fill
            // and BottomBar stretch to other sizes, so only the screen corners are compared there.
            if (s.h == 960) {
                EXPECT_NEAR(rt->rect().x, e.rect.x, 0.01f);
                EXPECT_NEAR(rt->rect().y, e.rect.y, 0.01f);
                EXPECT_NEAR(rt->rect().width, e.rect.width, 0.01f);
                EXPECT_NEAR(rt->rect().height, e.rect.height, 0.01f);
            }
            // Corners run from the bottom left to the top left and on to the top right, as 0, 1
            // and 2.
            const auto corners = rt->GetWorldCorners();
            ExpectNear(corners[0], s.corners[i][0]);
            ExpectNear(corners[2], s.corners[i][1]);
            EXPECT_NEAR(corners[1].x, corners[0].x, 0.01f);  // top-left above bottom-left
            EXPECT_NEAR(corners[1].y, corners[2].y, 0.01f);
            // The plain transform agrees: the pivot's world position.
            const Vector2 pivotWorld = s.corners[i][0] + (s.corners[i][1] - s.corners[i][0]) * e.pivot;
            // For TopLeft on the first screen, the corners (20, 892) and (68, 940) with the pivot
            // (0, 1) give (20, 940).
            ExpectNear(rt->position(), pivotWorld);
        }
        Destroy(canvas->gameObject());
        engine_.Frame();
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {400, 300});
    // Held by the panel's top right corner, 10 units outside it to the right and 10 below its top.
    RectTransform* corner = MakeRect(panel, "Corner", {10, -10}, {50, 50}, {1, 1}, {1, 1});
    auto* stretch = RectOf(GameObject::Create<RectTransform>("Stretch", panel));
    stretch->SetAnchorMin({0, 0});
    stretch->SetAnchorMax({1, 1});
    // On stretched anchors a negative size delta is a margin: 20 units less than the panel,
    // whatever size the panel has.
    stretch->SetSizeDelta({-20, -20});
    const Vector2 cornerAnchored = corner->anchoredPosition();

    panel->SetSizeDelta({600, 500});
    EXPECT_EQ(corner->anchoredPosition(), cornerAnchored);
    // Local positions count from the panel's pivot, still at its centre, so the anchored corner is
    // now at (300, 250).
    EXPECT_FLOAT_EQ(corner->localPosition().x, 300 + 10);
    EXPECT_FLOAT_EQ(corner->localPosition().y, 250 - 10);
    EXPECT_FLOAT_EQ(stretch->rect().width, 580);
    EXPECT_FLOAT_EQ(stretch->rect().height, 480);
    // Screen: the canvas centre (270, 480) plus the corner's pivot at (310, 240) * 0.5.
    ExpectNear(corner->position(), {270 + 155, 480 + 120});

    // A parent pivot change moves the children with the rectangle.
    panel->SetPivot({0, 0});
    // With the pivot at the bottom left, the same corner is the panel's full 600 units away from
    // the origin.
    EXPECT_FLOAT_EQ(corner->localPosition().x, 600 + 10);
    // The anchored position places the pivot, so it stays at zero and the rectangle moves instead.
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0));

    // Moving the transform directly moves the anchored position with it.
    corner->SetPosition(corner->position() + Vector3(5, -5, 0));
    // 5 screen pixels at scale 0.5 are 10 reference units.
    EXPECT_NEAR(corner->anchoredPosition().x, cornerAnchored.x + 10, 1e-3f);
    EXPECT_NEAR(corner->anchoredPosition().y, cornerAnchored.y - 10, 1e-3f);

    // Reparenting with the world position kept keeps the screen position.
    const Vector3 before = corner->position();
    corner->SetParent(canvas->transform(), true);
    ExpectNear(corner->position(), {before.x, before.y});
}

TEST_F(RectTransformTest, OffsetsEdgesAndBadValues) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->transform(), "R", {0, 0}, {100, 100});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // On fully stretched anchors the offsets are insets from the parent's corners: 10 + 30 across,
    // 20 + 40 down.
    EXPECT_FLOAT_EQ(rt->rect().width, 1080 - 40);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920 - 60);
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 100, 300);
    // Works on the horizontal axis only, so the top inset and height from the call before stay. At
    // scale 0.5 that makes x run from 415 to 515 and y from 760 to 910.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 50, 200);
    auto c = rt->GetWorldCorners();  // screen: canvas scale 0.5
    ExpectNear(c[2], {540 - 25, 960 - 50});
    ExpectNear(c[0], {540 - 125, 960 - 200});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_FLOAT_EQ(rt->rect().width, 80);

    // Has to exist before the bad values are set, or their log lines would not be captured.
    Log::Capture log;
    const Vector2 size = rt->sizeDelta();
    // One bad component refuses the pair: the usable height of 1 is not taken either, as the
    // unchanged size shows.
    rt->SetSizeDelta({std::numeric_limits<float>::quiet_NaN(), 1});
    rt->SetAnchoredPosition({std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(rt->sizeDelta(), size);
    EXPECT_TRUE(std::isfinite(rt->localPosition().x));
    EXPECT_TRUE(log.ContainsPart("size delta is not a number"));
    EXPECT_TRUE(log.ContainsPart("anchored position is not a number"));
}

}  // namespace
