#include "tests/engine/render/RenderFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SvgImage.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace eng;
using rendertest::Near;

namespace {

namespace fs = std::filesystem;

// A 2 x 1 unit drawing: red left half, blue right half.
const char* kGoodSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
  <rect x="0" y="0" width="100" height="100" fill="#FF0000"/>
  <rect x="100" y="0" width="100" height="100" fill="#0000FF"/>
</svg>)";

class SpriteAssetTest : public rendertest::RenderFixture {
protected:
    SpriteAssetTest() {
        Write("good.svg", kGoodSvg);
        Write("truncated.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10");
        Write("text.svg", "just some words");
        Write("sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");
        Write("garbage.png", "\x89PNG not really");
        PixelImage(3, 2, Color(0, 1, 0, 1)).SavePNG(dir_ / "green.png");
        Write("doll.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 2150\" data-pivot=\"0.5 0.465\"></svg>");
        RegisterRenderTypes();
        Resources::SetContentRoot(dir_.path());
    }
    ~SpriteAssetTest() override { Resources::Clear(); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    wt_test::TempFolder dir_{"sprites"};
};

TEST_F(SpriteAssetTest, BrokenPicturesGiveThePlaceholderAndALogLine) {
    for (const char* name :
         {"truncated.svg", "text.svg", "sizeless.svg", "garbage.png", "missing.svg", "missing.png"}) {
        Log::Capture log;
        auto s = Sprite::LoadFile(dir_ / name);
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->isPlaceholder()) << name;
        EXPECT_TRUE(log.ContainsPart("showing the placeholder")) << name;
        // Visible: magenta and black checks.
        const PixelImage px = s->texture()->ReadPixels();
        EXPECT_PRED2(Near, px.Pixel(0, 0), Color(1, 0, 1, 1)) << name;
        EXPECT_PRED2(Near, px.Pixel(8, 0), Color(0, 0, 0, 1)) << name;
    }
    Log::Capture log;
    auto viaResources = Resources::Load<Sprite>("truncated");
    ASSERT_TRUE(viaResources);
    EXPECT_TRUE(viaResources->isPlaceholder());
    EXPECT_TRUE(log.ContainsPart("truncated.svg"));
}

// One SVG can be loaded as a sprite, measured in units, or as a texture, measured in pixels. Its
// 200 x 100 view box gives 2 x 1 units and 200 x 100 pixels.
TEST_F(SpriteAssetTest, ResourcesLoadSvgAndPngAsSpritesAndTextures) {
    auto svg = Resources::Load<Sprite>("good");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->isVector());
    EXPECT_FALSE(svg->isPlaceholder());
    EXPECT_EQ(svg->size(), Vector2(2, 1));

    auto tex = Resources::Load<Texture>("good");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 200);
    EXPECT_EQ(tex->height(), 100);
    const PixelImage px = tex->ReadPixels();
    EXPECT_PRED2(Near, px.Pixel(50, 50), Color(1, 0, 0, 1));
    EXPECT_PRED2(Near, px.Pixel(150, 50), Color(0, 0, 1, 1));

    // Authored at world units x 100, pivot from the drawing.
    auto doll = Resources::Load<Sprite>("doll");
    ASSERT_TRUE(doll);
    // 1000 x 2150 in the view box divided by 100 gives 10 x 21.5 units. The pivot is the pair in
    // the file's data-pivot attribute.
    EXPECT_EQ(doll->size(), Vector2(10, 21.5f));
    EXPECT_EQ(doll->pivot(), Vector2(0.5f, 0.465f));

    auto png = Resources::Load<Sprite>("green");
    ASSERT_TRUE(png);
    EXPECT_FALSE(png->isVector());
    EXPECT_EQ(png->rect(), (RectInt{0, 0, 3, 2}));
    // A PNG also counts 100 pixels per unit here, so 3 pixels become 0.03 units.
    EXPECT_NEAR(png->size().x, 0.03f, 1e-6f);
}

// A loading thread reads, checks and decodes picture files ahead; the sprites the main thread then
// makes of them are the ones it would have loaded itself, and a broken file is logged once, on the
// loading thread, and still gives the placeholder.
TEST_F(SpriteAssetTest, FilesPreparedOnALoadingThreadLoadAsOnTheMainThread) {
    const std::vector<std::string> files = {"good.svg",    "green.png",   "doll.svg",    "truncated.svg",
                                            "garbage.png", "missing.svg", "sizeless.svg"};
    Resources::PreparedFiles prepared;
    Log::Capture onWorker;
    std::thread([&] { prepared = Resources::PrepareFiles(dir_.path(), files, 3); }).join();
    EXPECT_EQ(prepared.size(), files.size());
    for (const char* broken : {"truncated.svg", "garbage.png", "missing.svg", "sizeless.svg"})
        EXPECT_EQ(onWorker.Count(std::string(broken) + "' could not"), 1u) << broken;

    // What the main thread loads by itself, then the same files again from what was prepared.
    std::map<std::string, std::shared_ptr<Sprite>> direct;
    for (const std::string& f : files) direct[f] = Sprite::LoadFile(dir_ / f);
    Resources::Offer(std::move(prepared));
    Log::Capture onMain;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string path = f.substr(0, f.rfind('.'));
        auto fromPrepared = Resources::Load<Sprite>(path);
        const std::shared_ptr<Sprite>& own = direct[f];
        if (f == "missing.svg") {  // no file: the loader says so, as without preparing
            EXPECT_FALSE(fromPrepared);
            continue;
        }
        ASSERT_TRUE(fromPrepared);
        EXPECT_EQ(fromPrepared->isPlaceholder(), own->isPlaceholder());
        EXPECT_EQ(fromPrepared->isVector(), own->isVector());
        EXPECT_EQ(fromPrepared->size(), own->size());
        EXPECT_EQ(fromPrepared->pivot(), own->pivot());
        EXPECT_EQ(fromPrepared->rect(), own->rect());
        EXPECT_EQ(fromPrepared->texture()->ReadPixels(), own->texture()->ReadPixels());
        // As a texture too.
        auto texture = Resources::Load<Texture>(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->ReadPixels(), own->texture()->ReadPixels());
    }
    EXPECT_FALSE(onMain.ContainsPart("' could not be"));  // logged once, where it was read
    Resources::DropOffered();
    EXPECT_EQ(Resources::offeredCount(), 0u);
}

// A vector sprite keeps enough pixels for the largest scale it has been drawn at, and only grows.
TEST_F(SpriteAssetTest, VectorSpritesRasterizeForTheirOnScreenScale) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(8);  // 10 pixels per unit
    auto sprite = Sprite::FromSvgText(kGoodSvg, "good");
    SpriteRenderer* sr = AddSprite("S", Color::White(), {0, 0, 0}, 1);
    sr->SetSprite(sprite);

    float previous = 0;
    // The step from 4 down to 2 checks that the raster does not shrink: it must keep at least the
    // resolution it had at 4.
    for (float scale : {1.0f, 4.0f, 2.0f, 12.0f}) {
        sr->transform()->SetLocalScale({scale, scale, 1});
        const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
        const float needed = 10.0f * scale;
        // At scale 4 one sprite unit covers 40 screen pixels, so the raster needs about 40 pixels
        // per unit. The factor 0.999 leaves room for float rounding.
        EXPECT_GE(sprite->rasterPixelsPerUnit(), needed * 0.999f) << scale;
        EXPECT_GE(sprite->rasterPixelsPerUnit(), previous) << scale;
        EXPECT_LE(std::max(sprite->texture()->width(), sprite->texture()->height()), Sprite::kMaxRasterSide);
        previous = sprite->rasterPixelsPerUnit();
        // At this scale the sprite is 8 units wide in a view 9 units wide, and x = -2 and 2 are
        // the middles of its red and blue halves.
        if (scale == 4.0f) {
            EXPECT_PRED2(Near, Probe(img, *cam, {-2, 0, 0}), Color(1, 0, 0, 1));
            EXPECT_PRED2(Near, Probe(img, *cam, {2, 0, 0}), Color(0, 0, 1, 1));
        }
    }
    // Past the cap the texture stops growing.
    sprite->EnsureResolution(5000);
    EXPECT_EQ(sprite->texture()->width(), Sprite::kMaxRasterSide);
    EXPECT_EQ(sprite->texture()->height(), Sprite::kMaxRasterSide / 2);
}

// Curves and slants, so pictures rasterized at different sizes draw differently.
const char* kDetailSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
  <circle cx="60" cy="50" r="37" fill="#E4572E"/>
  <polygon points="110,95 190,5 195,60" fill="#3F8EFC"/>
</svg>)";

// After a zoom the larger rasterization goes once no draw has needed it for a while; what is
// drawn then is what a sprite drawn only at the small size gives, pixel for pixel.
TEST_F(SpriteAssetTest, RasterizationsShrinkBackToTheSizeTheyAreDrawnAt) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(8);  // 10 pixels per unit
    RenderPipeline& pipeline = engine_.Service<RenderPipeline>();
    // Drawn every frame: a kept drawn layer would stand in for the draws (and their sizes).
    pipeline.SetDrawnLayers(false);
    auto zoomed = Sprite::FromSvgText(kDetailSvg, "zoomed");
    SpriteRenderer* sr = AddSprite("S", Color::White(), {0, 0, 0}, 6);
    sr->SetSprite(zoomed);
    const auto frame = [&] {
        PixelImage img = pipeline.CaptureScreen();
        engine_.Frame();
        return img;
    };
    frame();
    const int large = zoomed->texture()->height();
    sr->transform()->SetLocalScale({2.5f, 2.5f, 1});
    for (int f = 0; f < Sprite::kShrinkAfterFrames - 1; ++f) frame();
    EXPECT_EQ(zoomed->texture()->height(), large) << "shrunk while the zoom was recent";
    for (int f = 0; f < Sprite::kShrinkAfterFrames + 1; ++f) frame();
    ASSERT_LT(zoomed->texture()->height(), large);
    const PixelImage afterZoom = pipeline.CaptureScreen();

    auto fresh = Sprite::FromSvgText(kDetailSvg, "fresh");
    sr->SetSprite(fresh);
    const PixelImage freshDraw = pipeline.CaptureScreen();
    EXPECT_EQ(fresh->texture()->width(), zoomed->texture()->width());
    EXPECT_EQ(fresh->texture()->height(), zoomed->texture()->height());
    EXPECT_TRUE(afterZoom == freshDraw) << "the shrunk sprite draws otherwise than a fresh one";

    // A second renderer drawing it large every frame keeps the large picture.
    sr->SetSprite(zoomed);
    SpriteRenderer* big = AddSprite("Big", Color::White(), {0, 0, 0}, 6);
    big->SetSprite(zoomed);
    for (int f = 0; f < 3 * Sprite::kShrinkAfterFrames; ++f) frame();
    EXPECT_EQ(zoomed->texture()->height(), large);

    // Drawn no more, it keeps what its last drawn frames asked: a short shrink on the way out
    // (a popup closing) keeps the large picture...
    sr->gameObject()->SetActive(false);
    for (int scale : {3, 2, 1}) {
        big->transform()->SetLocalScale({static_cast<float>(scale), static_cast<float>(scale), 1});
        frame();
    }
    big->gameObject()->SetActive(false);
    for (int f = 0; f < 3 * Sprite::kShrinkAfterFrames; ++f) frame();
    EXPECT_EQ(zoomed->texture()->height(), large);

    // ...and drawn small for a while before, the small one.
    sr->gameObject()->SetActive(true);
    for (int f = 0; f < 2 * Sprite::kRecentDrawnFrames; ++f) frame();
    sr->gameObject()->SetActive(false);
    for (int f = 0; f < 3 * Sprite::kShrinkAfterFrames; ++f) frame();
    EXPECT_EQ(zoomed->texture()->height(), fresh->texture()->height());
    const std::shared_ptr<Texture> kept = zoomed->texture();
    for (int f = 0; f < 3 * Sprite::kShrinkAfterFrames; ++f) frame();
    EXPECT_EQ(zoomed->texture(), kept) << "rasterized again with nothing drawn";
}

// A size whose pixels round down is still the size asked: drawing it again rasterizes nothing.
TEST_F(SpriteAssetTest, RepeatedDrawsAtOneSizeRasterizeOnce) {
    auto sprite = Sprite::FromSvgText(kGoodSvg, "good");  // 2 x 1 units
    sprite->EnsureResolution(40);                         // the step 45.25 makes 91 x 45 pixels, 45 a unit
    const std::shared_ptr<Texture> first = sprite->texture();
    EXPECT_EQ(first->height(), 45);
    for (float ppu : {40.0f, 44.0f, 45.2f}) {
        sprite->EnsureResolution(ppu);
        EXPECT_EQ(sprite->texture(), first) << ppu;
    }
    sprite->EnsureResolution(46);
    EXPECT_NE(sprite->texture(), first);
}

// A drawing comes back at exactly the size asked, stretched to fill it, whatever that size's shape.
TEST_F(SpriteAssetTest, DrawingsRasterizeAtTheSizeAsked) {
    const std::optional<SvgImage> svg = SvgImage::Parse(kGoodSvg, "good");
    ASSERT_TRUE(svg);
    for (const auto& [w, h] : {std::pair{200, 100}, std::pair{41, 20}, std::pair{48, 32}, std::pair{20, 40}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        const std::optional<PixelImage> img = svg->Rasterize(w, h);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), w);
        EXPECT_EQ(img->height(), h);
        EXPECT_PRED2(Near, img->Pixel(1, h / 2), Color(1, 0, 0, 1));
        EXPECT_PRED2(Near, img->Pixel(w - 2, h / 2), Color(0, 0, 1, 1));
        EXPECT_PRED2(Near, img->Pixel(w / 2 - 2, h - 1), Color(1, 0, 0, 1));
    }
}

// Texts the rasterizer would read otherwise than the size check does are refused before it sees
// them (it kept memory for each of these).
TEST_F(SpriteAssetTest, DrawingsTheRasterizerWouldMisreadAreRefused) {
    const std::string texts[] = {
        std::string("<svg x\0y width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>", 68),
        R"(<svg viewBox="0 0 10 10" width="-3"><rect width="10" height="10"/></svg>)",
        R"(<svg viewBox="0 0 10 10" height="-1e2px"><rect width="10" height="10"/></svg>)",
        R"(<svg viewBox="0 0 10 10" width="nan"><rect width="10" height="10"/></svg>)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SvgImage::Parse(text, "odd"));
        EXPECT_TRUE(Sprite::FromSvgText(text, "odd")->isPlaceholder());
    }
    EXPECT_TRUE(SvgImage::Parse(R"(<svg viewBox="0 0 10 10" width="0"><rect width="10" height="10"/></svg>)", "zero"));
}

}  // namespace

namespace {

// The cases share one layer list and must run in this order. The second file names just Doll and
// Front: Default is put first and Background, known from the first file, moves to the end. The two
// bad files must then leave that order as it was.
TEST_F(SpriteAssetTest, SortingLayersComeFromTheirContentFile) {
    SortingLayers::Reset();
    EXPECT_FALSE(SortingLayers::LoadFromContent());  // no file: nothing changes, nothing logged
    fs::create_directories(dir_ / "settings");
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> names;
    } cases[] = {
        {R"({"layers": ["Background", "Default", "Doll", "Front"]})", true, {"Background", "Default", "Doll", "Front"}},
        {R"(["Doll", "Front"])", true, {"Default", "Doll", "Front", "Background"}},
        {R"({"layers": [1, 2]})", false, {"Default", "Doll", "Front", "Background"}},
        {"{not json", false, {"Default", "Doll", "Front", "Background"}},
    };
    for (const Case& c : cases) {
        Write(std::string(SortingLayers::kContentFile), c.text);
        Log::Capture log;
        EXPECT_EQ(SortingLayers::LoadFromContent(), c.ok) << c.text;
        // A good file logs nothing and a bad one must log something, so an empty log has to agree
        // with ok.
        EXPECT_EQ(log.lines().empty(), c.ok) << c.text;
        std::vector<std::string> names;
        for (const auto& l : SortingLayers::layers()) names.push_back(l.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
    // Ids survive reordering.
    EXPECT_EQ(SortingLayers::NameOf(SortingLayers::IdOf("Doll")), "Doll");
    // Order is the position in the current list, counted from 0: Background is now last of four,
    // at 3.
    EXPECT_EQ(SortingLayers::Order(SortingLayers::IdOf("Background")), 3);
    SortingLayers::Reset();
}

}  // namespace
