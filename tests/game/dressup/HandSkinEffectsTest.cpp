/*
 * Draws a hand sprite through the HandSkin material under an orthographic camera and compares
 * single screen pixels with the colours they should have. The fixture builds the pose, the skin
 * map and the material anew for each test. A test changes the material or the sprite and then
 * calls At, which captures the screen again, so a probe sees the state at that moment. The second
 * test also counts how often the skin map's pixels are asked for.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "game/dressup/RegisterEffectsTypes.h"

#include <optional>

namespace {

// The two skin colours differ by at least 0.1 in every channel, far above the tolerance of 4/255
// (about 0.016), so taking the wrong half of the map cannot pass.
const eng::Color kBg{0.1f, 0.1f, 0.1f, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};
const eng::Color kTop{0.2f, 0.6f, 0.4f, 1}, kBottom{0.9f, 0.5f, 0.1f, 1};

eng::Color Grey(int v) { return {v / 255.0f, v / 255.0f, v / 255.0f, 1}; }
eng::Color Times(const eng::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }

// A 4 x 4 unit pose at the origin: on the left a dark grey (120) band and a light grey (240) band,
// on the right a red detail above a white edge; a skin map with one colour above, one below.
class HandSkinEffectsTest : public rendertest::RenderFixture {
protected:
    HandSkinEffectsTest() {
        RegisterEffectsTypes();
        cam_ = AddCamera("Cam", {0, 0, -10}, 0);
        cam_->SetOrthographic(true);
        // Half-height 5 shows y from -5 to 5, so the pose, which reaches 2 units each way, fits
        // entirely.
        cam_->SetOrthographicSize(5);
        cam_->SetBackgroundColor(kBg);
        eng::PixelImage pose(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pose.SetPixel(x, y, x < 2 ? Grey(120) : x < 4 ? Grey(240) : y < 4 ? kRed : kWhite);
        eng::PixelImage map(2, 2);
        for (int x = 0; x < 2; ++x) {
            map.SetPixel(x, 0, kTop);
            map.SetPixel(x, 1, kBottom);
        }
        skin_ = eng::Texture::FromPixels(map);
        eng::GameObject* go = eng::GameObject::Create("Hand");
        hand_ = go->AddComponent<eng::SpriteRenderer>();
        // At 2 pixels a unit the 8 pixels span 4 units: columns 0 and 1 cover x from -2 to -1,
        // columns 2 and 3 cover -1 to 0. Row 0 is the top.
        hand_->SetSprite(eng::Sprite::FromTexture(eng::Texture::FromPixels(pose), {0.5f, 0.5f}, 2.0f));
        material_ = eng::Material::Create("HandSkin");
        hand_->SetMaterial(material_);
    }
    eng::Color At(float x, float y) {
        const eng::PixelImage img = engine_.Service<eng::RenderPipeline>().CaptureScreen();
        return Probe(img, *cam_, {x, y, 0});
    }
    eng::Camera* cam_ = nullptr;
    eng::SpriteRenderer* hand_ = nullptr;
    std::shared_ptr<eng::Material> material_;
    std::shared_ptr<eng::Texture> skin_;
};

TEST_F(HandSkinEffectsTest, GreysTakeTheSkinColourAndDetailsKeepTheirOwn) {
    const struct {
        const char* what;
        bool withSkin;
        float opacity;
        float x, y;
        eng::Color expected;
    } cases[] = {
        {"light grey above: the upper skin colour", true, 1, -0.5f, 1, kTop},
        {"light grey below: the lower skin colour", true, 1, -0.5f, -1, kBottom},
        {"dark grey: the skin colour shaded", true, 1, -1.5f, 1, Times(kTop, 0.5f)},
        {"a coloured detail stays", true, 1, 1, 1, kRed},
        {"the white edge stays", true, 1, 1, -1, kWhite},
        {"half faded", true, 0.5f, -0.5f, 1,
         eng::Color((kTop.r + kBg.r) / 2, (kTop.g + kBg.g) / 2, (kTop.b + kBg.b) / 2, 1)},
        {"no skin: the pose as drawn", false, 1, -0.5f, 1, Grey(240)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets both the texture and the opacity, because all cases share one material
        // and would otherwise inherit the last values.
        material_->SetMainTexture(c.withSkin ? skin_ : nullptr);
        material_->SetFloat("_Opacity", c.opacity);
        EXPECT_PRED_FORMAT2(
            [](const char*, const char*, const eng::Color& a, const eng::Color& b) {
                return rendertest::NearTol(a, b, 4.0f / 255.0f)
                           ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << a.ToHex() << " vs " << b.ToHex();
            },
            At(c.x, c.y), c.expected);
    }
}

// A skin map that can make its pixels again (one read from its drawing) keeps none once a hand's
// copy is made, and the next copy (a new pose) reads it again.
TEST_F(HandSkinEffectsTest, TheSkinMapLetsGoOfItsPixelsAndIsReadAgain) {
    // Taken before the source is set, so the source hands back the pixels the texture began with.
    const eng::PixelImage map = skin_->ReadPixels();
    int reads = 0;
    skin_->SetPixelSource([map, &reads]() -> std::optional<eng::PixelImage> {
        ++reads;
        return map;
    });
    material_->SetMainTexture(skin_);
    EXPECT_PRED3(rendertest::NearTol, At(-0.5f, 1), kTop, 4.0f / 255.0f);
    EXPECT_EQ(skin_->pixels(), nullptr);
    EXPECT_EQ(reads, 0) << "the first copy read the pixels it had";

    eng::PixelImage pose(8, 8, Grey(240));
    hand_->SetSprite(eng::Sprite::FromTexture(eng::Texture::FromPixels(pose), {0.5f, 0.5f}, 2.0f));
    // Probing the lower half this time shows that the colours come from the map as read again.
    EXPECT_PRED3(rendertest::NearTol, At(-0.5f, -1), kBottom, 4.0f / 255.0f);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(skin_->pixels(), nullptr);
}

}  // namespace
