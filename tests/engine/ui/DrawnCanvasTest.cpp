// Canvases held still are kept in drawn layers: a camera canvas in its camera's layer, overlays
// over a still screen in the screen's. Whatever is kept, the pixels are the ones drawing gives.
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LayerChecks.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace eng;

namespace {

// Every channel varying and soft alpha, so blending shows any difference.
PixelImage Pattern(int shift) {
    PixelImage img(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Alpha cycles through 0.3, 0.475, 0.65, 0.825 and 1 as x + y + shift runs modulo 5,
            // while red wraps modulo 16. Relative to Pattern(0), a shift of 5 therefore moves only
            // red and leaves alpha as it was, and a shift of 9 moves both.
            img.SetPixel(
                x, y, Color(((x + shift) % 16) / 15.0f, y / 15.0f, 0.5f, 0.3f + 0.7f * ((x + y + shift) % 5) / 4.0f));
        }
    }
    return img;
}

// A scene of three canvases: a stage bound to the camera, a popup with a translucent dim and a
// card, and a top canvas with one text. The tests change one part at a time and compare what the
// pipeline shows with plain drawing.
class DrawnCanvasTest : public uitest::UiFixture {
protected:
    DrawnCanvasTest() {
        GameObject* camGo = GameObject::Create("Main");
        camGo->transform()->SetPosition({0, 0, -10});
        cam_ = camGo->AddComponent<Camera>();
        cam_->SetBackgroundColor({0.2f, 0.3f, 0.7f, 1});
        stage_ = MakeCanvas("Stage");
        stage_->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        stage_->SetWorldCamera(cam_);
        stage_->SetPlaneDistance(5);
        // The tint's alpha is below 1, so the camera's background colour is part of the blend.
        backdrop_ = MakeImage(stage_->transform(), "Backdrop", {0, 0}, {1000, 1800}, {1, 0.9f, 0.8f, 0.8f});
        backdrop_->SetSprite(Sprite::FromTexture(art_));
        caption_ = AddText(stage_->transform(), "Caption", {0, 600}, "Chapter one");

        popup_ = MakeCanvas("Popup", 0, 10);
        // Translucent over the whole 1080 x 1920 reference, so what lies on the stage still shows
        // in the final pixels while the popup is open.
        MakeImage(popup_->transform(), "Dim", {0, 0}, {1080, 1920}, {0.18f, 0.16f, 0.23f, 0.6f});
        card_ = MakeImage(popup_->transform(), "Card", {0, 0}, {700, 900}, {1, 1, 1, 0.9f});
        card_->SetSprite(Sprite::FromTexture(art_));
        // The group sits on the card, with the title below it. Dim is the card's sibling, so
        // fading the group does not reach it.
        group_ = card_->gameObject()->AddComponent<CanvasGroup>();
        AddText(card_->transform(), "Title", {0, 300}, "Well done!");
        Canvas* top = MakeCanvas("Top", 0, 20);
        badge_ = AddText(top->transform(), "Coins", {300, 850}, "120");
    }

    Text* AddText(Transform* parent, const std::string& name, Vector2 pos, const std::string& text) {
        auto* t = MakeRect(parent, name, pos, {600, 120})->gameObject()->AddComponent<Text>();
        t->SetFontSize(60);
        t->SetColor({0.29f, 0.23f, 0.32f, 1});
        t->SetText(text);
        return t;
    }

    RenderPipeline& pipeline() { return engine_.Service<RenderPipeline>(); }

    void ExpectSameAsDrawing(const std::string& step) { testsupport::ExpectLayersMatchDrawing(pipeline(), step); }

    // Set before the constructor body runs, which makes sprites from it for both the backdrop and
    // the card.
    std::shared_ptr<Texture> art_ = Texture::FromPixels(Pattern(0));
    Camera* cam_ = nullptr;
    Canvas* stage_ = nullptr;
    Image* backdrop_ = nullptr;
    Text* caption_ = nullptr;
    Canvas* popup_ = nullptr;
    Image* card_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Text* badge_ = nullptr;
};

// The changes pile up on one scene and are not undone, so their order matters: the card's steps
// come before the popup that holds it closes, and the card has other art by the time these pixels
// change.
TEST_F(DrawnCanvasTest, KeptCanvasesGiveTheSamePixelsAsDrawingThroughEveryChange) {
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"still", [] {}},
        {"the stage's caption changes", [&] { caption_->SetText("Chapter two"); }},
        {"the backdrop is tinted",
         [&] {
             backdrop_->SetColor({0.7f, 1, 0.9f, 0.6f});
         }},
        {"the card fades", [&] { group_->SetAlpha(0.5f); }},
        {"the card moves",
         [&] {
             card_->rectTransform()->SetAnchoredPosition({40, -60});
         }},
        {"the coins change", [&] { badge_->SetText("125"); }},
        {"the card shows other art", [&] { card_->SetSprite(Sprite::FromTexture(Texture::FromPixels(Pattern(5)))); }},
        {"the art's pixels change", [&] { art_->SetPixels(Pattern(9)); }},
        {"the camera moves",
         [&] {
             cam_->transform()->SetPosition({0.5f, 0, -10});
         }},
        {"the popup closes", [&] { popup_->gameObject()->SetActive(false); }},
        {"the screen changes size", [&] { device_->OnResize(300, 500); }},
    };
    // A change is applied once and compared three times with nothing else moving, which covers the
    // changed frame and the still ones after it: 11 steps, 33 comparisons.
    for (const auto& [name, change] : steps) {
        change();
        for (const char* frame : {"", ", a frame later", ", two frames later"}) ExpectSameAsDrawing(name + frame);
    }
}

TEST_F(DrawnCanvasTest, AStillScreenIsCopiedAndAChangeDrawsItAnew) {
    struct Case {
        const char* what;
        // Called with 100 to 102 while settling and with 0 to 2 while counting.
        std::function<void(int frame)> everyFrame;
        bool copied;  // the frames after the first two are copies
    };
    const std::vector<Case> cases = {
        {"everything still", [](int) {}, true},
        {"the top overlay pulsing every frame",
         [&](int f) {
             // Consecutive frames never share an alpha: the counted ones give 0.5, 0.6 and 0.7.
             badge_->SetColor({0.29f, 0.23f, 0.32f, 0.5f + 0.1f * static_cast<float>(f % 5)});
         },
         true},
        {"the card sliding every frame",
         [&](int f) {
             card_->rectTransform()->SetAnchoredPosition({2.0f * f, 0});
         },
         true},
        {"the stage's caption changing every frame", [&](int f) { caption_->SetText("Page " + std::to_string(f)); },
         false},
    };
    for (const Case& c : cases) {
        // New glyphs change the atlas every text draws from: the first frames settle them.
        for (int f = 0; f < 3; ++f) {
            // Pages 100, 101 and 102 already use the digits 0, 1 and 2, so the counted pages 0 to
            // 2 bring no new glyph into the atlas.
            c.everyFrame(100 + f);
            pipeline().RenderScreen();
        }
        // The counters run on from case to case, so only the difference from here tells about this
        // one.
        const int copies = pipeline().screenCopies(), builds = pipeline().screenBuilds();
        for (int f = 0; f < 3; ++f) {
            c.everyFrame(f);
            pipeline().RenderScreen();
        }
        EXPECT_EQ(pipeline().screenCopies() - copies, c.copied ? 3 : 0) << c.what;
        // This holds for the changing caption too: a stage that differs every frame is neither
        // copied nor built into something to keep.
        EXPECT_EQ(pipeline().screenBuilds(), builds) << c.what << ": nothing new to keep";
        ExpectSameAsDrawing(c.what);
    }
}

}  // namespace
