/*
 * Checks that pictures the render pipeline keeps and copies, instead of drawing them again, match
 * plain drawing pixel for pixel, and that they are kept just when expected. A scene of a large
 * desk, a page over it and a small doll is changed step by step; after a change the tests render
 * frames and compare pictures, read the pipeline's counters, or both. Those counters run on
 * between steps, so a starting value is noted and the difference checked. The last test follows a
 * cache of effect copies, whose entries must live as long as a kept picture shows them.
 */
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LayerChecks.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/TextureEffectCache.h"

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

const Color kSky{0.2f, 0.3f, 0.7f, 1};

// A picture with every channel varying and soft alpha, so blending shows any difference.
std::shared_ptr<Sprite> Patterned(float ppu) {
    PixelImage img(16, 16);
    for (int y = 0; y < 16; ++y) {
        // Alpha takes five levels along the diagonals: x + y = 7 gives 7 % 5 = 2, so 0.3 + 0.7 * 2
        // / 4 = 0.65. No pixel is fully transparent, so a drawable missing from a kept picture
        // changes the result wherever it lies.
        for (int x = 0; x < 16; ++x)
            img.SetPixel(x, y, Color(x / 15.0f, y / 15.0f, 0.5f, 0.3f + 0.7f * ((x + y) % 5) / 4.0f));
    }
    // The 16 pixels span 16 / ppu units: 1 unit at 16, 2 units at 8. The desk at scale 80 is
    // therefore 80 units wide and the page at scale 20 is 40.
    return Sprite::FromTexture(Texture::FromPixels(img), {0.5f, 0.5f}, ppu);
}

// The sorting orders put the desk first and the page second, with the doll drawn after both. A
// layer is kept from the start of that order, so the tests pick which of the three to disturb by
// how much of the layer it should spoil.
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
        // Translucent and small: what lies under the doll shows through it, so a wrong layer below
        // is visible there too.
        doll_ = AddSprite("Doll", {1, 0.5f, 0.5f, 0.6f}, {0, 5, 0}, 6);
    }

    RenderPipeline& pipeline() { return engine_.Service<RenderPipeline>(); }

    // Takes part in the counting as well as the comparing: the test of the settling doll expects
    // 14 calls to add up to one build and 13 copies, so an extra call to this helper shifts such
    // totals.
    void ExpectSameAsDrawing(const std::string& step) { testsupport::ExpectLayersMatchDrawing(pipeline(), step); }

    Camera* cam_ = nullptr;
    SpriteRenderer* desk_ = nullptr;
    SpriteRenderer* page_ = nullptr;
    SpriteRenderer* doll_ = nullptr;
    std::shared_ptr<RenderTexture> photo_ = std::make_shared<RenderTexture>(8, 8);
};

// Runs 15 steps in two passes, with three compared frames after each step. The order matters: the
// material is set before it fades, and shown with the render texture before that texture is drawn
// into. The page that goes near the end of one pass comes back near the start of the next.
TEST_F(DrawnLayerTest, TheLayerGivesTheSamePixelsAsDrawingThroughEveryChange) {
    // The same changes by a different amount each round: the camera's layer alone, then the
    // screen kept whole as well.
    auto steps = [&](float t) -> std::vector<std::pair<std::string, std::function<void()>>> {
        // The functions run after steps() has returned, so those that use t copy it; a reference
        // to the parameter would dangle by then.
        return {
            {"still", [] {}},
            {"still again", [] {}},
            {"the page comes back", [&] { page_->gameObject()->SetActive(true); }},
            {"the doll moves",
             [&, t] {
                 doll_->transform()->SetPosition({2 + t, 3, 0});
             }},
            {"the page is tinted",
             [&, t] {
                 // Blue is 1 in the first pass and 0.8 in the second. With the same amount in
                 // both, setting it again could leave nothing new for the pipeline to notice.
                 page_->SetColor({0.6f, 1, 1 - 0.2f * t, 0.9f});
             }},
            {"the page moves",
             [&, t] {
                 page_->transform()->SetPosition({1 + t, -1, 5});
             }},
            {"the desk flips", [&] { desk_->SetFlipX(!desk_->flipX()); }},
            {"the page takes a material",
             [&, t] {
                 auto m = Material::Create("Opacity");
                 m->SetFloat("_Opacity", 0.8f - 0.1f * t);
                 page_->SetMaterial(m);
             }},
            {"the material fades", [&, t] { page_->material()->SetFloat("_Opacity", 0.4f + 0.1f * t); }},
            {"the material shows a render texture", [&] { page_->material()->SetMainTexture(photo_); }},
            {"the render texture is drawn into",
             [&, t] {
                 // Changes the pixels of a texture the page already shows, while the page and its
                 // material stay untouched. A check that compared just the drawables' own settings
                 // would miss it and copy a stale picture.
                 device_->SetRenderTarget(photo_.get());
                 device_->Clear({0.1f, 0.9f - 0.3f * t, 0.2f, 0.6f});
                 // Puts the device back on its default target, so what follows does not draw into
                 // the photo.
                 device_->SetRenderTarget(nullptr);
             }},
            {"the camera turns",
             [&, t] { cam_->transform()->SetRotation(Quaternion(Vector3(0, 0, 0.1f + 0.05f * t))); }},
            {"the background changes",
             [&, t] {
                 cam_->SetBackgroundColor({0.9f, 0.1f + 0.2f * t, 0.1f, 0.5f});
             }},
            {"the page goes", [&] { page_->gameObject()->SetActive(false); }},
            {"the screen changes size", [&, t] { device_->OnResize(120 + static_cast<int>(10 * t), 160); }},
        };
    };
    for (const bool screen : {false, true}) {
        pipeline().SetDrawnScreen(screen);
        // Both kinds of build are added together, and both kinds of copy below, because in the
        // second pass a frame may be served by the layer or by the whole kept screen.
        const int builds = pipeline().layerBuilds() + pipeline().screenBuilds();
        const int copies = pipeline().layerCopies() + pipeline().screenCopies();
        const auto round = steps(screen ? 1.0f : 0.0f);
        for (const auto& [name, change] : round) {
            change();
            // Drawn the plain way while the change is new, kept once it held still, then copied.
            for (const char* frame : {"", ", a frame later", ", two frames later"})
                ExpectSameAsDrawing(name + frame + (screen ? ", the screen kept" : ""));
        }
        // Pixel equality alone would also pass if nothing were kept. These lower bounds show that
        // keeping took place: 15 steps make 45 compared frames, of which at least 15 must have
        // come from copies.
        EXPECT_GE(pipeline().layerBuilds() + pipeline().screenBuilds() - builds, 8);
        EXPECT_GE(pipeline().layerCopies() + pipeline().screenCopies() - copies, static_cast<int>(round.size()));
        if (screen) {
            EXPECT_GE(pipeline().screenCopies(), static_cast<int>(round.size()));
        }
    }
}

TEST_F(DrawnLayerTest, OnlyStillLeadingDrawablesCoveringHalfTheViewAreKept) {
    // With the whole screen not kept, layerCopies() is the one count that tells whether a case was
    // kept.
    pipeline().SetDrawnScreen(false);
    struct Case {
        const char* what;
        // Runs once per case, after the scene is reset; everyFrame runs before each of the four
        // renders. A lasting property belongs in the first, a continuing change in the second.
        std::function<void()> setup;
        std::function<void(int frame)> everyFrame;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a still desk and page", [] {}, [](int) {}, true},
        {"the desk moving every frame", [] {},
         [&](int f) {
             // The page stays still here, yet nothing may be kept: the desk leads the draw order,
             // and a layer cannot start behind a drawable that changes.
             desk_->transform()->SetPosition({0.01f * f, 0, 30});
         },
         false},
        {"a material on the desk", [&] { desk_->SetMaterial(Material::Create("Opacity")); }, [](int) {}, true},
        {"a material fading every frame", [&] { desk_->SetMaterial(Material::Create("Opacity")); },
         [&](int f) { desk_->material()->SetFloat("_Opacity", 1.0f - 0.1f * f); }, false},
        {"a desk too small to be worth it",
         [&] {
             desk_->transform()->SetLocalScale({2, 2, 1});
             // The page has to go too. At 40 units wide it would otherwise remain a large still
             // drawable right behind the shrunken desk.
             page_->gameObject()->SetActive(false);
         },
         [](int) {}, false},
    };
    for (const Case& c : cases) {
        // The cases share one scene, so what any of them altered is put back first: material,
        // position, scale and the page being shown. A new case that changes something else needs
        // its own reset here.
        desk_->SetMaterial(nullptr);
        desk_->transform()->SetPosition({0.3f, -0.2f, 30});
        desk_->transform()->SetLocalScale({80, 80, 1});
        page_->gameObject()->SetActive(true);
        c.setup();
        const int before = pipeline().layerCopies();
        // Four frames leave room for a plain one, one that builds the layer and at least one that
        // copies it.
        for (int f = 0; f < 4; ++f) {
            c.everyFrame(f);
            pipeline().RenderScreen();
        }
        // Tests both directions: a kept case needs at least one copy, and a case that is not kept
        // fails on a single one.
        EXPECT_EQ(pipeline().layerCopies() > before, c.kept) << c.what;
        ExpectSameAsDrawing(c.what);
    }
}

TEST_F(DrawnLayerTest, TheLayerGrowsOverADrawableOnlyOnceItHasSettled) {
    pipeline().SetDrawnScreen(false);
    for (int f = 0; f < 3; ++f) {
        // Frame 0 sets the place the doll already has, {0, 5, 0}; the moves come with x = 0.5 and
        // x = 1. It then holds still at x = 1.
        doll_->transform()->SetPosition({0.5f * f, 5, 0});
        ExpectSameAsDrawing("the doll moving, frame " + std::to_string(f));
    }
    // Noted after the moving frames, so the first build of the desk and page is not counted below.
    const int builds = pipeline().layerBuilds(), copies = pipeline().layerCopies();
    for (int f = 0; f < 14; ++f) ExpectSameAsDrawing("the doll still, frame " + std::to_string(f));
    // Drawn over what the layer held once, when it had held still long enough; copied otherwise.
    EXPECT_EQ(pipeline().layerBuilds() - builds, 1);
    // One build and 13 copies account for all 14 frames. The layer under the doll was thus already
    // in use at the first still frame, and taking the doll in did not cost a second build.
    EXPECT_EQ(pipeline().layerCopies() - copies, 13);
}

TEST_F(DrawnLayerTest, AParticleSystemHoldsStillOnlyWhileNoParticleIsAlive) {
    pipeline().SetDrawnScreen(false);
    GameObject* go = GameObject::Create("Sparkles");
    go->transform()->SetPosition({0, 0, 20});
    auto* sparkles = go->AddComponent<ParticleSystem>();
    sparkles->SetSortingOrder(-200);  // before the desk: it decides whether anything is kept
    sparkles->startSize = {3, 3};
    // Without speed the particles have no motion of their own to give them away, yet a system with
    // live particles must still count as changing.
    sparkles->startSpeed = {0, 0};
    // Lets the desk and page settle into a layer, so that the next single frame can be expected to
    // copy it.
    for (int f = 0; f < 3; ++f) pipeline().RenderScreen();
    int copies = pipeline().layerCopies();
    pipeline().RenderScreen();
    EXPECT_GT(pipeline().layerCopies(), copies) << "idle, it draws nothing";
    ExpectSameAsDrawing("idle");

    sparkles->Emit(5);
    copies = pipeline().layerCopies();
    for (int f = 0; f < 3; ++f) pipeline().RenderScreen();
    // Exactly equal: the system comes first in the draw order, so while it has live particles
    // nothing after it may be kept either.
    EXPECT_EQ(pipeline().layerCopies(), copies) << "its particles are drawn every frame";
    ExpectSameAsDrawing("with particles");
    sparkles->Clear();
    ExpectSameAsDrawing("cleared");
}

TEST_F(DrawnLayerTest, ARenderTextureCameraIsDrawnOnlyWhenItWouldDrawSomethingElse) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* photo = AddCamera("Photo", {0, 0, -20}, -1);
    photo->SetTargetTexture(target);
    photo->SetCullingMask(1 << 3);
    photo->SetBackgroundColor({0.9f, 0.8f, 0.6f, 1});
    SpriteRenderer* subject = AddSprite("Subject", {0.3f, 0.6f, 0.9f, 0.7f}, {0, 0, 0}, 4, 3);
    subject->SetSprite(Patterned(4));
    // What drawing the camera gives, read straight after drawing it.
    auto drawn = [&] {
        // Turning the layers off forces the camera to draw, which makes the pixels read back a
        // reference independent of what was kept. They must be turned on again, or the frames
        // counted below would keep nothing.
        pipeline().SetDrawnLayers(false);
        pipeline().RenderScreen();
        pipeline().SetDrawnLayers(true);
        return target->ReadPixels();
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"still", [] {}},
        {"the subject moves",
         [&] {
             subject->transform()->SetPosition({1, 1, 0});
         }},
        {"the camera's background changes",
         [&] {
             photo->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
         }},
        {"something else draws into the target",
         [&] {
             // Leaves the target plain red. If the camera were skipped because its own scene had
             // not changed, the red would stay and the comparison would fail.
             device_->SetRenderTarget(target.get());
             device_->Clear({1, 0, 0, 1});
             device_->SetRenderTarget(nullptr);
         }},
        {"the camera renders once by itself", [&] { photo->Render(); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        const PixelImage expected = drawn();
        change();  // a change made again (the target drawn into again) must be drawn over again
        const int kept = pipeline().targetsKept();
        for (int f = 0; f < 3; ++f) {
            pipeline().RenderScreen();
            EXPECT_EQ(target->ReadPixels(), expected) << name << ", frame " << f;
        }
        // Three frames give one drawing and two kept. That holds for "still" as well, where
        // change() does nothing: the first frame after the layers are turned back on is expected
        // to draw.
        EXPECT_EQ(pipeline().targetsKept() - kept, 2) << name << ": drawn once, then kept";
    }
    photo->SetClearFlags(CameraClearFlags::Nothing);  // draws over what is there: never kept
    const int kept = pipeline().targetsKept();
    for (int f = 0; f < 3; ++f) pipeline().RenderScreen();
    EXPECT_EQ(pipeline().targetsKept(), kept);
}

// An effect drawing from a cache with no budget: its copy stays only while something shows it.
TextureEffectCache& NoBudgetCopies() {
    // Lives as long as the process and is shared by the draw function and the test, which is why
    // the test clears it and counts builds from a noted value.
    static TextureEffectCache cache(0);
    return cache;
}

void DrawFromNoBudgetCopy(const SpriteDraw& d) {
    // The local copy holds the texture until the draw call below is done. With no source texture,
    // or no copy returned, the draw falls back to d.texture.
    const auto copy = d.texture ? NoBudgetCopies().Get(*d.texture, 0,
                                                       [](PixelImage& img) {
                                                           for (int y = 0; y < img.height(); ++y)
                                                               for (int x = 0; x < img.width(); ++x) {
                                                                   const Color c = img.Pixel(x, y);
                                                                   // Inverting red alone makes the copy differ from its
                                                                   // source, 0.2 becoming 0.8, so drawing the wrong one
                                                                   // of the two shows in the pixels.
                                                                   img.SetPixel(x, y, Color(1 - c.r, c.g, c.b, c.a));
                                                               }
                                                       })
                                : nullptr;
    ShaderEffects::DrawDefault(d, copy ? copy.get() : d.texture, d.color);
}

// A picture kept in place of drawing still shows the effect copies it was drawn from: when it is
// drawn again (something before them changed) they are not made again, and once nothing shows
// them they go.
TEST_F(DrawnLayerTest, AKeptPictureHoldsTheEffectCopiesItShows) {
    ShaderEffects::Register("NoBudgetCopy", DrawFromNoBudgetCopy);
    page_->SetMaterial(Material::Create("NoBudgetCopy"));
    auto frame = [&] {
        pipeline().CaptureScreen();
        // Ends the frame for the caches after drawing, the point at which a cache without budget
        // lets go of copies nothing shows. Without this call the size checks below would not test
        // anything.
        TextureEffectCache::EndFrame();
    };
    for (const bool screen : {false, true}) {
        pipeline().SetDrawnScreen(screen);
        const char* kept = screen ? "the screen kept" : "the layer kept";
        NoBudgetCopies().Clear();
        page_->gameObject()->SetActive(true);
        const std::size_t builds = NoBudgetCopies().builds();
        // In the kept frames the page itself is not drawn, so its effect does not ask for the
        // copy. Just the kept picture can hold it, and a lost copy would show as size 0.
        for (int i = 0; i < 30; ++i) frame();  // settled and kept for many frames
        EXPECT_EQ(NoBudgetCopies().builds(), builds + 1) << kept;
        EXPECT_EQ(NoBudgetCopies().size(), 1u) << kept;

        // The desk lies before the page, so the kept picture must be redrawn with both. The build
        // count staying at builds + 1 shows that the old picture held the copy until the new one
        // had taken it over.
        desk_->SetFlipX(!desk_->flipX());  // the page is drawn again, from the copy it showed
        frame();
        EXPECT_EQ(NoBudgetCopies().builds(), builds + 1) << kept;
        ExpectSameAsDrawing(kept);

        page_->gameObject()->SetActive(false);
        // More than one frame, since a picture kept from before may hold the copy until it has
        // been replaced.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(NoBudgetCopies().size(), 0u) << kept << ": nothing shows the copy";
    }
}

}  // namespace
