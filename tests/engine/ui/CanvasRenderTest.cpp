/*
 * Draws interface canvases, captures the screen and compares the colour of chosen pixels with the
 * expected one. The fixture lays a cream background over the whole canvas, so a point that nothing
 * covers reads cream. Tests place elements in canvas units measured from the centre, and S turns
 * such a point into the screen pixel to sample. A picture is a snapshot, so a test captures again
 * after a change; the button test also sends pointer events by hand and runs frames for the colour
 * fades.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace eng;
using uitest::At;

namespace {

const Color kCream = *Color::FromHex("#FFF6E9");
const Color kInk = *Color::FromHex("#4A3B52");
const Color kRose = *Color::FromHex("#F7A8C4");
const Color kMint = *Color::FromHex("#A8E6CF");

bool Same(const Color& a, const Color& b) { return uitest::Near(a, b); }

// Mixes a colour over an opaque one; the weight is a, and over's own alpha is ignored. Ink's red
// 0.29 at half weight over cream's 1 gives 0.645.
Color Blend(const Color& over, const Color& under, float a) {
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1};
}

class CanvasRenderTest : public uitest::UiFixture {
protected:
    CanvasRenderTest() {
        canvas_ = MakeCanvas();
        // With its anchors moved to opposite corners, an image of size 0 by 0 spans its whole
        // parent.
        auto* bg = MakeImage(canvas_->transform(), "Background", {0, 0}, {0, 0}, kCream);
        bg->rectTransform()->SetAnchorMin({0, 0});
        bg->rectTransform()->SetAnchorMax({1, 1});
    }

    PixelImage Capture() { return RenderPipeline::Get().CaptureScreen(); }

    Canvas* canvas_ = nullptr;
};

// Screen pixels of a point in the 0.5-scaled reference canvas.
Vector2 S(float x, float y) { return Vector2(270, 480) + Vector2(x, y) * 0.5f; }

TEST_F(CanvasRenderTest, ImageAndTextShowTheirColours) {
    Image* card = MakeImage(canvas_->transform(), "Card", {-200, 400}, {400, 300});
    card->SetSprite(Solid(Color::White()));
    card->SetColor(kRose);
    RectTransform* labelRect = MakeRect(canvas_->transform(), "Label", {0, -300}, {1000, 400});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetFontSize(300);
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetColor(kInk);
    label->SetText("\xE2\x96\xA0<color=#00000000>\xE2\x96\xA0</color>");  // a square, then a hidden one

    const PixelImage img = Capture();
    // S takes 270 as the middle of the screen, so the samples below are right just for a width of
    // 540.
    ASSERT_EQ(img.width(), 540);
    EXPECT_PRED2(Same, At(img, 5, 5), kCream);
    // S(-200, 400) is (270 - 100, 480 + 200) = (170, 680), the middle of the card.
    EXPECT_PRED2(Same, At(img, S(-200, 400).x, S(-200, 400).y), kRose);
    // The card is 400 wide around x = -200, so its right edge is at 0: -10 is just inside and 10
    // just outside.
    EXPECT_PRED2(Same, At(img, S(-200 + 190, 400).x, S(0, 400).y), kRose);
    EXPECT_PRED2(Same, At(img, S(10, 400).x, S(0, 400).y), kCream);
    // The visible square, then the hidden one (which keeps its place).
    const TextLayout& l = label->layout();
    ASSERT_EQ(l.glyphs().size(), 2u);
    // Glyph offsets run right from the rect's left edge and down from its top, so y is subtracted
    // from yMax. The -300 is the label's own height on the canvas; its x is 0 and needs no term.
    auto centre = [&](const TextLayout::Glyph& g) {
        const Rect r = labelRect->rect();
        return S(r.xMin() + g.x + g.w / 2, -300 + r.yMax() - g.y - g.h / 2);
    };
    const Vector2 first = centre(l.glyphs()[0]), second = centre(l.glyphs()[1]);
    EXPECT_GT(second.x, first.x + 20);
    EXPECT_PRED2(Same, At(img, first.x, first.y), kInk);
    EXPECT_PRED2(Same, At(img, second.x, second.y), kCream);

    // Colour changes show in the next picture; the text's alpha fades its tagged runs too.
    label->SetColor(kMint);
    label->SetText("\xE2\x96\xA0<color=#E4572EFF>\xE2\x96\xA0</color>");
    const PixelImage again = Capture();
    // The old sample points still hold, because the new text changes colours and not glyphs.
    EXPECT_PRED2(Same, At(again, first.x, first.y), kMint);
    EXPECT_PRED2(Same, At(again, second.x, second.y), *Color::FromHex("#E4572E"));
    label->SetColor(kMint.WithAlpha(0));
    const PixelImage faded = Capture();
    EXPECT_PRED2(Same, At(faded, second.x, second.y), kCream);
}

TEST_F(CanvasRenderTest, GroupsFillsMasksAndSortingOrder) {
    RectTransform* panel = MakeRect(canvas_->transform(), "Panel", {-250, 500}, {400, 400});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage(panel, "Faded", {0, 0}, {400, 400}, kInk);

    Image* bar = MakeImage(canvas_->transform(), "Bar", {250, 500}, {400, 100}, kInk);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // The bar runs from x = 50 to 450, so a quarter fills 50 to 150; the samples below are at 70
    // and 230.
    bar->SetFillAmount(0.25f);
    Image* dial = MakeImage(canvas_->transform(), "Dial", {250, 0}, {400, 400}, kInk);
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillOrigin(2);  // top, clockwise: a quarter is the upper-right quadrant
    dial->SetFillAmount(0.25f);

    RectTransform* mask = MakeRect(canvas_->transform(), "Mask", {-250, -300}, {200, 200});
    mask->gameObject()->AddComponent<RectMask2D>();
    // The child reaches from x = -650 to 150 but the mask ends at -150, so the sample at -100 lies
    // on the child and is still cut away.
    MakeImage(mask, "Wide", {0, 0}, {800, 100}, kInk);

    // Top is made before Under, so the sorting orders 5 and 1 must decide which is drawn last.
    // Under's square is wider, and at x = -120 it shows past Top's edge at -150.
    Canvas* top = MakeCanvas("Top", 0, 5);
    Canvas* under = MakeCanvas("Under", 0, 1);
    MakeImage(top->transform(), "TopSquare", {-250, -700}, {200, 200}, kMint);
    MakeImage(under->transform(), "UnderSquare", {-250, -700}, {300, 300}, kRose);

    const PixelImage img = Capture();
    EXPECT_PRED2(Same, At(img, S(-250, 500).x, S(-250, 500).y), Blend(kInk, kCream, 0.5f));
    EXPECT_PRED2(Same, At(img, S(250 - 180, 500).x, S(0, 500).y), kInk);   // inside the first quarter
    EXPECT_PRED2(Same, At(img, S(250 - 20, 500).x, S(0, 500).y), kCream);  // past it
    EXPECT_PRED2(Same, At(img, S(250 + 100, 100).x, S(0, 100).y), kInk);   // upper right
    for (Vector2 q : {Vector2{-100, 100}, Vector2{-100, -100}, Vector2{100, -100}}) {
        EXPECT_PRED2(Same, At(img, S(250 + q.x, q.y).x, S(0, q.y).y), kCream) << q.x << "," << q.y;
    }
    EXPECT_PRED2(Same, At(img, S(-250, -300).x, S(0, -300).y), kInk);          // inside the mask
    EXPECT_PRED2(Same, At(img, S(-250 + 150, -300).x, S(0, -300).y), kCream);  // clipped
    EXPECT_PRED2(Same, At(img, S(-250, -700).x, S(0, -700).y), kMint);         // higher order on top
    EXPECT_PRED2(Same, At(img, S(-250 + 130, -700).x, S(0, -700).y), kRose);
}

TEST_F(CanvasRenderTest, SlicedImagesKeepTheirBorders) {
    // 10 x 10 pixels at 10 per unit: a 2-pixel red frame (20 interface units) around white.
    PixelImage pixels(10, 10, kRose);
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 8; ++x) pixels.SetPixel(x, y, Color::White());
    }
    auto sprite = Sprite::FromTexture(Texture::FromPixels(pixels), {0.5f, 0.5f}, 10);
    Image* simple = MakeImage(canvas_->transform(), "Simple", {-250, 0}, {400, 400});
    Image* sliced = MakeImage(canvas_->transform(), "Sliced", {250, 0}, {400, 400});
    for (Image* i : {simple, sliced}) i->SetSprite(sprite);
    sliced->SetType(Image::Type::Sliced);
    // The border is in sprite pixels. Sliced, the frame stays 20 units, or 10 on screen; the
    // simple image stretches it to 2/10 of 400, which is 80 units or 40 on screen.
    sliced->SetBorder({2, 2, 2, 2});
    EXPECT_EQ(sliced->nativeSize(), Vector2(100, 100));

    const PixelImage img = Capture();
    // 5 screen pixels in: the frame in both; 15 in: still the (stretched) frame only when simple.
    EXPECT_PRED2(Same, At(img, S(-450, 0).x + 5, S(0, 0).y), kRose);
    EXPECT_PRED2(Same, At(img, S(50, 0).x + 5, S(0, 0).y), kRose);
    EXPECT_PRED2(Same, At(img, S(-450, 0).x + 15, S(0, 0).y), kRose);
    EXPECT_PRED2(Same, At(img, S(50, 0).x + 15, S(0, 0).y), Color::White());
    EXPECT_PRED2(Same, At(img, S(250, 0).x, S(0, 200).y - 5), kRose);
    EXPECT_PRED2(Same, At(img, S(250, 0).x, S(0, 0).y), Color::White());

    sliced->SetNativeSize();
    EXPECT_EQ(sliced->rectTransform()->sizeDelta(), Vector2(100, 100));
}

TEST_F(CanvasRenderTest, ButtonsGivePressFeedback) {
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Keeps real input out, so that the ProcessPointer calls alone drive the buttons.
    es->SetReadsInput(false);
    Image* tinted = MakeImage(canvas_->transform(), "Tinted", {-250, 0}, {300, 300}, Color::White());
    Button* tint = tinted->gameObject()->AddComponent<Button>();
    // The third colour shows while pressed and the fourth when disabled; the first two are both
    // white.
    tint->SetColors(Color::White(), Color::White(), Color(0.5f, 0.5f, 0.5f, 1), Color(1, 1, 1, 0.5f));
    Image* scaled = MakeImage(canvas_->transform(), "Scaled", {250, 0}, {300, 300}, kRose);
    Button* scale = scaled->gameObject()->AddComponent<Button>();
    scale->SetTransition(Button::Transition::Scale);
    scale->SetPressedScale(0.8f);
    engine_.Frame();

    es->ProcessPointer(S(-250, 0), true, true, false);
    engine_.Frame();  // the 0.1 s fade completes in one 0.1 s frame
    EXPECT_PRED2(Same, At(Capture(), S(-250, 0).x, S(-250, 0).y), Color(0.5f, 0.5f, 0.5f, 1));
    es->ProcessPointer(S(-250, 0), false, false, true);
    engine_.Frame();
    EXPECT_PRED2(Same, At(Capture(), S(-250, 0).x, S(-250, 0).y), Color::White());

    // 140 from the centre is inside the full half-width of 150 but outside the pressed one of 150
    // * 0.8 = 120, so this pixel turns cream while the button is held.
    const float edge = S(250 + 140, 0).x;
    es->ProcessPointer(S(250, 0), true, true, false);
    // The scale changes inside ProcessPointer, so no frame is run before the check, unlike the
    // colour fade above.
    EXPECT_FLOAT_EQ(scaled->transform()->localScale().x, 0.8f);
    EXPECT_PRED2(Same, At(Capture(), edge, S(0, 0).y), kCream);
    es->ProcessPointer(S(250, 0), false, false, true);
    EXPECT_FLOAT_EQ(scaled->transform()->localScale().x, 1.0f);
    EXPECT_PRED2(Same, At(Capture(), edge, S(0, 0).y), kRose);

    tint->SetInteractable(false);
    engine_.Frame();
    EXPECT_EQ(tint->state(), Button::State::Disabled);
    EXPECT_PRED2(Same, At(Capture(), S(-250, 0).x, S(-250, 0).y), Blend(Color::White(), kCream, 0.5f));
}

}  // namespace
