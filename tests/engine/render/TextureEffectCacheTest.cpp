#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/TextureEffectCache.h"

#include <memory>
#include <vector>

using namespace eng;

namespace {

constexpr int kSide = 64;
constexpr std::size_t kCopyBytes = kSide * kSide * 4;

std::shared_ptr<Texture> Picture(float red) {
    return Texture::FromPixels(PixelImage(kSide, kSide, Color(red, 0, 0, 1)));
}

void Invert(PixelImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Color c = img.Pixel(x, y);
            img.SetPixel(x, y, Color(1 - c.r, 1 - c.g, 1 - c.b, c.a));
        }
}

// Past its budget a cache lets the least recently used copies go, never one drawn this frame or
// the last, and the copies of a picture that is gone go at the end of the frame.
TEST(TextureEffectCacheTest, BoundedByBytesTheOldestGoFirstButNotWhatIsDrawn) {
    std::vector<std::shared_ptr<Texture>> pictures;
    for (float red : {0.1f, 0.3f, 0.5f, 0.7f}) pictures.push_back(Picture(red));
    TextureEffectCache cache(3 * kCopyBytes);
    for (int i = 0; i < 3; ++i) cache.Get(*pictures[i], 0, Invert);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * kCopyBytes);
    TextureEffectCache::EndFrame();
    TextureEffectCache::EndFrame();  // nothing drawn for a whole frame

    cache.Get(*pictures[3], 0, Invert);  // over budget: picture 0's copy, the oldest, goes
    EXPECT_EQ(cache.size(), 3u);
    cache.Get(*pictures[1], 0, Invert);
    EXPECT_EQ(cache.builds(), 4u) << "picture 1's copy was kept";
    cache.Get(*pictures[0], 0, Invert);
    EXPECT_EQ(cache.builds(), 5u) << "picture 0's copy was made again";
    EXPECT_EQ(cache.size(), 3u) << "and picture 2's, idle, went";
    cache.Get(*pictures[2], 0, Invert);
    EXPECT_EQ(cache.builds(), 6u);
    EXPECT_EQ(cache.size(), 4u) << "all four are drawn this frame";
    TextureEffectCache::EndFrame();
    EXPECT_EQ(cache.size(), 4u) << "and may be drawn again next frame";
    TextureEffectCache::EndFrame();
    TextureEffectCache::EndFrame();
    EXPECT_EQ(cache.size(), 3u) << "picture 3's copy, the least recently drawn, went";
    EXPECT_EQ(cache.bytes(), 3 * kCopyBytes);

    pictures[1].reset();
    pictures[2].reset();
    TextureEffectCache::EndFrame();
    EXPECT_EQ(cache.size(), 1u) << "copies of pictures that are gone";
    EXPECT_EQ(cache.bytes(), kCopyBytes);
}

class TextureEffectCacheDrawTest : public rendertest::RenderFixture {};

// Once drawn, a copy holds only its device picture; its pixels are made again from the source
// when they are read.
TEST_F(TextureEffectCacheDrawTest, CopiesKeepOnlyTheirDevicePictureOnceDrawn) {
    TextureEffectCache cache;
    std::shared_ptr<Texture> copy;
    ShaderEffects::Register("Test/Invert", [&](const SpriteDraw& d) {
        copy = cache.Get(*d.texture, 0, Invert);
        ShaderEffects::DrawDefault(d, copy.get(), d.color);
    });
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1);
    SpriteRenderer* sr = AddSprite("S", Color::White(), {0, 0, 0}, 4);
    sr->SetSprite(Sprite::FromTexture(Picture(0.25f)));
    sr->SetMaterial(Material::Create("Test/Invert"));

    const PixelImage screen = engine_.Service<RenderPipeline>().CaptureScreen();
    EXPECT_PRED2(rendertest::Near, screen.Pixel(kW / 2, kH / 2), Color(0.75f, 1, 1, 1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixels(), nullptr);
    const PixelImage again = copy->ReadPixels();
    EXPECT_PRED2(rendertest::Near, again.Pixel(3, 3), Color(0.75f, 1, 1, 1));
    ShaderEffects::Unregister("Test/Invert");
}

}  // namespace
