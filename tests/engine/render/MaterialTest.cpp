/*
 * Renders one sprite through an orthographic camera and reads the centre pixel to see what a
 * material does to it. The tests change the material after attaching it, so each capture has to
 * pick up the current property values. One test registers its own effect with a picture cache and
 * counts draws and rebuilds. The last works on a Material alone, without rendering.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/TextureEffectCache.h"

using namespace eng;
using rendertest::Near;

namespace {

class MaterialTest : public rendertest::RenderFixture {
protected:
    MaterialTest() {
        cam_ = AddCamera("Cam", {0, 0, -10}, 0);
        cam_->SetOrthographic(true);
        cam_->SetOrthographicSize(2);
        // Over black, lower opacity shows directly as a darker pixel.
        cam_->SetBackgroundColor(Color::Black());
        sprite_ = AddSprite("S", Color(1, 1, 1, 1), {0, 0, 0}, 4);
    }
    // Every call renders again, so the draw counts below equal the number of calls.
    Color Centre() { return engine_.Service<RenderPipeline>().CaptureScreen().Pixel(kW / 2, kH / 2); }

    Camera* cam_;
    SpriteRenderer* sprite_;
};

TEST_F(MaterialTest, BuiltInEffectsReadTheirProperties) {
    auto mat = Material::Create("Opacity");
    sprite_->SetMaterial(mat);
    struct Case {
        const char* what;
        float opacity;
        Color tint;
        Color expected;
    } cases[] = {
        {"opaque", 1, Color::White(), Color(1, 1, 1, 1)},
        {"half opacity over black", 0.5f, Color::White(), Color(0.5f, 0.5f, 0.5f, 1)},
        {"tint and opacity", 0.5f, Color(1, 0, 0, 1), Color(0.5f, 0, 0, 1)},
        {"invisible", 0, Color::White(), Color::Black()},
    };
    for (const Case& c : cases) {
        mat->SetFloat("_Opacity", c.opacity);
        mat->SetColor("_Color", c.tint);
        // The allowance of three 8-bit steps absorbs rounding in the blend.
        EXPECT_PRED3(rendertest::NearTol, Centre(), c.expected, 3.0f / 255) << c.what;
    }
    // "_MainTex" replaces the sprite's picture; "_Blend" picks the blend.
    mat->SetFloat("_Opacity", 1);
    mat->SetColor("_Color", Color::White());
    mat->SetMainTexture(Texture::FromPixels(PixelImage(2, 2, Color(0, 0, 1, 1))));
    EXPECT_PRED2(Near, Centre(), Color(0, 0, 1, 1));
    mat->SetInt("_Blend", static_cast<int>(BlendMode::Multiply));
    // Multiplying blue by yellow gives black. The old black background would give black whatever
    // the sprite's colour, and so prove nothing.
    cam_->SetBackgroundColor(Color(1, 1, 0, 1));
    EXPECT_PRED2(Near, Centre(), Color(0, 0, 0, 1));
}

// A game-style effect: per-pixel work on a copy of the texture, cached by its property value.
TEST_F(MaterialTest, CustomEffectsRunWithTheirMaterialAndCacheTheirPictures) {
    TextureEffectCache cache;
    int draws = 0;
    // The effect captures cache and draws by reference, so it must be unregistered before this
    // test returns.
    ShaderEffects::Register("Test/Threshold", [&](const SpriteDraw& d) {
        ++draws;
        const float cut = d.material->GetFloat("_Cut");
        // The cut value is the key, and the pixel work runs only when no picture is stored for
        // this texture and key.
        auto processed = cache.Get(*d.texture, TextureEffectCache::KeyOf({cut}), [cut](PixelImage& img) {
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    const Color c = img.Pixel(x, y);
                    img.SetPixel(x, y, c.r > cut ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
                }
            }
        });
        ShaderEffects::DrawDefault(d, processed.get(), d.color);
    });
    // Grey 0.5 lies between the two cuts: above 0.25 it turns green, below 0.75 it turns red.
    sprite_->SetSprite(Solid(Color(0.5f, 0.5f, 0.5f, 1)));
    auto mat = Material::Create("Test/Threshold");
    mat->SetFloat("_Cut", 0.25f);
    sprite_->SetMaterial(mat);

    EXPECT_PRED2(Near, Centre(), Color(0, 1, 0, 1));
    EXPECT_PRED2(Near, Centre(), Color(0, 1, 0, 1));
    EXPECT_EQ(cache.builds(), 1u) << "same key, same source: no rebuild";
    mat->SetFloat("_Cut", 0.75f);
    EXPECT_PRED2(Near, Centre(), Color(1, 0, 0, 1));
    // The new cut is a new key, hence a second build, while all three captures were drawn.
    EXPECT_EQ(cache.builds(), 2u);
    EXPECT_EQ(draws, 3);
    ShaderEffects::Unregister("Test/Threshold");

    // Once unregistered the name is unknown: logged once, drawn plainly.
    Log::Capture log;
    Centre();
    Centre();
    EXPECT_EQ(log.Count("Unknown shader 'Test/Threshold'"), 1u);
    EXPECT_PRED2(Near, Centre(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(MaterialProperties, TypedReadsAndMissingNames) {
    Material m("Opacity");
    m.SetInt("_IsGetNewImage", 1);
    m.SetFloat("_FillAmount", 0.6f);
    EXPECT_EQ(m.GetFloat("_IsGetNewImage"), 1.0f);
    // 0.6 reads as 1, so the conversion rounds instead of truncating.
    EXPECT_EQ(m.GetInt("_FillAmount"), 1);
    EXPECT_TRUE(m.HasProperty("_FillAmount"));
    const auto v0 = m.version();
    m.SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_GT(m.version(), v0);
    // The clone owns its values: writing 0.1 to it leaves 0.6 here.
    auto copy = m.Clone();
    copy->SetFloat("_FillAmount", 0.1f);
    EXPECT_EQ(m.GetFloat("_FillAmount"), 0.6f);

    Log::Capture log;
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_ScreenShot"), nullptr);
    m.SetFloat("_Bad", std::nanf(""));
    EXPECT_FALSE(m.HasProperty("_Bad"));
    EXPECT_EQ(log.Count("no property '_Missing'"), 1u);
    // One line for "_Missing" despite two reads, one for the texture and one for the refused NaN.
    EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
