/*
 * Checks the colour and rectangle maths behind the story pictures, and the two materials that draw
 * them. The maths tests call the story_effects functions directly with fixed inputs. The rendering
 * tests build a small scene without a window, set properties on a material, then read back one
 * pixel at a time and compare it with an expected colour. Everything on screen is a flat colour,
 * so a single pixel is enough to tell which region of the effect it fell in.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/story/ModelScreenShot.h"
#include "game/story/StoryData.h"
#include "game/story/StoryEffects.h"

#include <cmath>
#include <memory>

namespace {

using story_effects::Rgb;

// At 160 pixels for 4 units the screen has 40 pixels per unit, so the 2 unit sprite covers 80 x 80
// pixels and fits in the 90 pixel width.
constexpr int kW = 90, kH = 160;
const eng::Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1);

// Allows three steps of an 8-bit channel for rounding in the render. Alpha is not compared.
bool Near(const eng::Color& a, const eng::Color& b) {
    constexpr float tol = 3.0f / 255;
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
eng::Color Of(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// One sprite, 2 x 2 units at the origin, filmed by an orthographic camera 4 units tall.
class StoryEffectsTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed device is
    // reported and set-up carries on. The effects are registered before a test creates a material
    // by shader name.
    StoryEffectsTest() : engine_(std::make_unique<eng::FixedStepClock>(0.1)) {
        EXPECT_TRUE(engine_.Service<eng::GraphicsDevice>().InitHeadless(kW, kH));
        RegisterStoryEffects();
        eng::GameObject* cam = eng::GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 0, -10});
        cam_ = cam->AddComponent<eng::Camera>();
        cam_->SetOrthographic(true);
        // The size is half the view's height, hence the 4 units.
        cam_->SetOrthographicSize(2);
        cam_->SetBackgroundColor(eng::Color::Black());
        eng::GameObject* go = eng::GameObject::Create("Picture");
        go->transform()->SetLocalScale({2, 2, 1});
        sprite_ = go->AddComponent<eng::SpriteRenderer>();
        sprite_->SetSprite(Solid(kRed));
    }

    static std::shared_ptr<eng::Texture> Pixels(int w, int h, const eng::Color& c) {
        return eng::Texture::FromPixels(eng::PixelImage(w, h, c));
    }
    static std::shared_ptr<eng::Sprite> Solid(const eng::Color& c) {
        // Four pixels at four pixels per unit make a sprite one unit wide; the object's scale of 2
        // doubles that.
        return eng::Sprite::FromTexture(Pixels(4, 4, c), {0.5f, 0.5f}, 4.0f);
    }

    // The pixel under a point of the sprite, in fractions of its width and height from its lower left.
    eng::Color At(float s, float t) {
        // Captures anew on each call, so a property changed just before is seen without running a
        // frame.
        const eng::PixelImage img = engine_.Service<eng::RenderPipeline>().CaptureScreen();
        const eng::Vector3 p = cam_->WorldToScreenPoint({-1 + 2 * s, -1 + 2 * t, 0});
        // Screen points count up from the bottom while image rows count down from the top. For s =
        // 0.25, t = 0.5 the world point is (-0.5, 0), the screen point (25, 80) and the image row
        // 160 - 1 - 80 = 79.
        return img.Pixel(static_cast<int>(p.x), img.height() - 1 - static_cast<int>(p.y));
    }

    eng::Engine engine_;
    eng::Camera* cam_ = nullptr;
    eng::SpriteRenderer* sprite_ = nullptr;
};

TEST(StoryEffectsMath, GreyIsASoftWarmPencilTone) {
    const Rgb cases[] = {{255, 0, 0}, {0, 200, 0}, {0, 0, 0}, {255, 255, 255}, {168, 230, 207}};
    for (const Rgb& c : cases) {
        const Rgb g = story_effects::GreyOf(c);
        EXPECT_GE(g.r, g.g);
        EXPECT_GE(g.g, g.b);
        EXPECT_LE(g.r - g.b, 16) << "nearly neutral";
        EXPECT_GE(g.r, 70) << "lifted towards the paper, never black";
    }
    EXPECT_LT(story_effects::GreyOf({0, 0, 0}).r, story_effects::GreyOf({255, 255, 255}).r)
        << "keeps light and dark apart";
}

TEST(StoryEffectsMath, PicturesAreFittedAndCroppedAboutTheCentre) {
    // Both results are left, bottom, right, top: fit in fractions of the box, crop in fractions of
    // the picture. For 2 x 3 in a 3 x 1 box the fitted width is (2/3) / 3 = 0.2222, centred from
    // 0.3889 to 0.6111.
    struct Case {
        float w, h, bw, bh;
        eng::Vector4 fit, crop;
    } cases[] = {
        {2, 1, 2, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
        // 16:9 into a square: a band across the middle / the middle 9/16 of the picture.
        {16, 9, 1, 1, {0, 0.21875f, 1, 0.78125f}, {0.21875f, 0, 0.78125f, 1}},
        // 2:3 into a wide box.
        {2, 3, 3, 1, {0.38888f, 0, 0.61111f, 1}, {0, 0.38888f, 1, 0.61111f}},
        // Nothing to fit: the whole box.
        {0, 3, 3, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const eng::Vector4 fit = story_effects::FitInside(c.w, c.h, c.bw, c.bh);
        const eng::Vector4 crop = story_effects::CropToFill(c.w, c.h, c.bw, c.bh);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(fit[i], c.fit[i], 1e-4)
                << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh << " [" << i << "]";
            EXPECT_NEAR(crop[i], c.crop[i], 1e-4)
                << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh << " [" << i << "]";
        }
    }
}

TEST_F(StoryEffectsTest, TheStoryPictureColoursInFromTheLeftAndCanShowTheCapturedStage) {
    auto material = eng::Material::Create(std::string(StoryData::SHADER_NAME));
    sprite_->SetMaterial(material);
    // The expected grey comes from GreyOf itself, so this also holds the shader to the same
    // formula as the C++ function.
    const eng::Color grey = Of(story_effects::GreyOf({255, 0, 0}));
    const auto capture = Pixels(16, 9, kBlue);
    struct Case {
        const char* what;
        float fill;
        int isNew;
        bool withCapture;
        eng::Color left, right;
    } cases[] = {
        {"locked", 0, 0, false, grey, grey},
        {"half way", 0.5f, 0, false, kRed, grey},
        {"unlocked", 1, 0, false, kRed, kRed},
        {"the captured stage, whatever the fill", 0, 1, true, kBlue, kBlue},
        {"a captured stage not set yet", 0.5f, 1, false, kRed, grey},
        {"back to the authored picture", 1, 0, true, kRed, kRed},
    };
    // One material serves all the cases, so each sets all three properties; otherwise a value
    // would leak in from the case before.
    for (const Case& c : cases) {
        material->SetFloat(StoryData::FILL_AMOUNT, c.fill);
        material->SetInt(StoryData::IS_GET_NEW_IMAGE, c.isNew);
        material->SetTexture(StoryData::CAPTURE_TEXTURE, c.withCapture ? capture : nullptr);
        EXPECT_PRED2(Near, At(0.25f, 0.5f), c.left) << c.what;
        EXPECT_PRED2(Near, At(0.75f, 0.5f), c.right) << c.what;
    }
    // A material authored without the properties shows the picture in colour.
    sprite_->SetMaterial(eng::Material::Create(std::string(StoryData::SHADER_NAME)));
    // Three quarters across is beyond a half fill, so red here means the default fill reaches at
    // least that far.
    EXPECT_PRED2(Near, At(0.75f, 0.5f), kRed);
}

TEST_F(StoryEffectsTest, ThePhotographSitsInTheCardsWindowWarmedLikeAPrint) {
    sprite_->SetSprite(Solid(kWhite));
    auto material = eng::Material::Create(story_effects::PHOTOGRAPH_SHADER);
    sprite_->SetMaterial(material);
    EXPECT_PRED2(Near, At(0.5f, 0.5f), kWhite) << "a blank card until the photograph is set";

    material->SetTexture(ModelScreenShot::SCREEN_SHOT_PROPERTY, Pixels(2, 3, kBlue));
    const eng::Color& t = story_effects::kPrintTint;
    // The tint multiplies the photograph: pure blue (0, 0, 1) keeps only the tint's blue part.
    EXPECT_PRED2(Near, At(0.5f, 0.5f), eng::Color(0, 0, t.b, 1));
    // On an 80 pixel card this is about 3 pixels above the lower edge, and the next point is under
    // 2 pixels in from the left, so both miss the window.
    EXPECT_PRED2(Near, At(0.5f, 0.04f), kWhite) << "the card's wide lower edge";
    EXPECT_PRED2(Near, At(0.02f, 0.5f), kWhite) << "the card's side edge";
}

}  // namespace
