#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <functional>
#include <vector>

using namespace eng;

namespace {

const Color kSky{0.2f, 0.3f, 0.7f, 1};

// A picture with every channel varying and soft alpha, so blending shows any difference.
std::shared_ptr<Sprite> Patterned(float ppu) {
    PixelImage img(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            img.SetPixel(x, y, Color(x / 15.0f, y / 15.0f, 0.5f, 0.3f + 0.7f * ((x + y) % 5) / 4.0f));
    }
    return Sprite::FromTexture(Texture::FromPixels(img), {0.5f, 0.5f}, ppu);
}

class DrawnLayerTest : public rendertest::RenderFixture {
protected:
    DrawnLayerTest() {
        cam_ = AddCamera("Main", {0, 0, -65}, 0);
        cam_->SetFieldOfView(50);
        cam_->SetBackgroundColor(kSky);
        desk_ = AddSprite("Desk", kSky, {0.3f, -0.2f, 30}, 80);
        desk_->SetSprite(Patterned(16));
        desk_->SetSortingOrder(-100);
        page_ = AddSprite("Page", kSky, {0, 0, 5}, 20);
        page_->SetSprite(Patterned(8));
        page_->SetColor({1, 0.9f, 0.8f, 0.7f});
        page_->SetSortingOrder(-90);
        doll_ = AddSprite("Doll", {1, 0.5f, 0.5f, 0.6f}, {0, 5, 0}, 6);
    }

    RenderPipeline& pipeline() { return engine_.Service<RenderPipeline>(); }

    // The screen with drawn layers, then drawn the plain way; both must match to the byte.
    void ExpectSameAsDrawing(const std::string& step) {
        pipeline().SetDrawnLayers(true);
        const PixelImage layered = pipeline().CaptureScreen();
        pipeline().SetDrawnLayers(false);
        const PixelImage plain = pipeline().CaptureScreen();
        pipeline().SetDrawnLayers(true);
        ASSERT_EQ(layered.width(), plain.width());
        ASSERT_EQ(layered.height(), plain.height());
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) differing += layered.Pixel(x, y) != plain.Pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << step;
    }

    Camera* cam_ = nullptr;
    SpriteRenderer* desk_ = nullptr;
    SpriteRenderer* page_ = nullptr;
    SpriteRenderer* doll_ = nullptr;
    std::shared_ptr<RenderTexture> photo_ = std::make_shared<RenderTexture>(8, 8);
};

TEST_F(DrawnLayerTest, TheLayerGivesTheSamePixelsAsDrawingThroughEveryChange) {
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"still", [] {}},
        {"still again", [] {}},
        {"the doll moves",
         [&] {
             doll_->transform()->SetPosition({2, 3, 0});
         }},
        {"the page is tinted",
         [&] {
             page_->SetColor({0.6f, 1, 1, 0.9f});
         }},
        {"the page moves",
         [&] {
             page_->transform()->SetPosition({1, -1, 5});
         }},
        {"the desk flips", [&] { desk_->SetFlipX(true); }},
        {"the page takes a material",
         [&] {
             auto m = Material::Create("Opacity");
             m->SetFloat("_Opacity", 0.8f);
             page_->SetMaterial(m);
         }},
        {"the material fades", [&] { page_->material()->SetFloat("_Opacity", 0.4f); }},
        {"the material shows a render texture", [&] { page_->material()->SetMainTexture(photo_); }},
        {"the render texture is drawn into",
         [&] {
             device_->SetRenderTarget(photo_.get());
             device_->Clear({0.1f, 0.9f, 0.2f, 0.6f});
             device_->SetRenderTarget(nullptr);
         }},
        {"the camera turns", [&] { cam_->transform()->SetRotation(Quaternion(Vector3(0, 0, 0.1f))); }},
        {"the background changes",
         [&] {
             cam_->SetBackgroundColor({0.9f, 0.1f, 0.1f, 0.5f});
         }},
        {"the page goes", [&] { page_->gameObject()->SetActive(false); }},
        {"the screen changes size", [&] { device_->OnResize(120, 160); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        // Drawn the plain way while the change is new, made into a layer once it held still,
        // then copied.
        for (const char* frame : {"", ", a frame later", ", two frames later"}) ExpectSameAsDrawing(name + frame);
    }
    EXPECT_GE(pipeline().layerBuilds(), 8);
    EXPECT_GE(pipeline().layerCopies(), static_cast<int>(steps.size()));
}

TEST_F(DrawnLayerTest, OnlyStillLeadingDrawablesCoveringHalfTheViewAreKept) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<void(int frame)> everyFrame;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a still desk and page", [] {}, [](int) {}, true},
        {"the desk moving every frame", [] {},
         [&](int f) {
             desk_->transform()->SetPosition({0.01f * f, 0, 30});
         },
         false},
        {"a material on the desk", [&] { desk_->SetMaterial(Material::Create("Opacity")); }, [](int) {}, true},
        {"a material fading every frame", [&] { desk_->SetMaterial(Material::Create("Opacity")); },
         [&](int f) { desk_->material()->SetFloat("_Opacity", 1.0f - 0.1f * f); }, false},
        {"a desk too small to be worth it",
         [&] {
             desk_->transform()->SetLocalScale({2, 2, 1});
             page_->gameObject()->SetActive(false);
         },
         [](int) {}, false},
    };
    for (const Case& c : cases) {
        desk_->SetMaterial(nullptr);
        desk_->transform()->SetPosition({0.3f, -0.2f, 30});
        desk_->transform()->SetLocalScale({80, 80, 1});
        page_->gameObject()->SetActive(true);
        c.setup();
        const int before = pipeline().layerCopies();
        for (int f = 0; f < 4; ++f) {
            c.everyFrame(f);
            pipeline().RenderScreen();
        }
        EXPECT_EQ(pipeline().layerCopies() > before, c.kept) << c.what;
        ExpectSameAsDrawing(c.what);
    }
}

}  // namespace
