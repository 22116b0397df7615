/*
 * Draws a red square with a second copy of its sprite behind it and checks single pixels of the
 * captured screen against expected colours. With a positive width the copy shows as a ring around
 * the item, and with width 0 it is a flat shadow of the same shape. Each table case builds its own
 * pair of objects, samples one world point through the fixture's camera and then destroys the
 * pair.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "game/dressup/RegisterEffectsTypes.h"

namespace {

const eng::Color kSky{0.2f, 0.2f, 0.8f, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

// A 4 x 4 unit red item at the origin seen by an orthographic camera 10 units tall.
class OutlineEffectsTest : public rendertest::RenderFixture {
protected:
    OutlineEffectsTest() {
        RegisterEffectsTypes();
        cam_ = AddCamera("Cam", {0, 0, -10}, 0);
        cam_->SetOrthographic(true);
        cam_->SetOrthographicSize(5);
        cam_->SetBackgroundColor(kSky);
    }
    eng::SpriteRenderer* AddItem() { return AddSprite("Item", kRed, {0, 0, 0}, 4); }
    // A copy of the item's sprite behind it, drawn with an "Outline" material.
    eng::SpriteRenderer* AddShape(eng::SpriteRenderer* item, float width, const eng::Color& fill) {
        auto material = eng::Material::Create("Outline");
        material->SetFloat("_Width", width);
        material->SetColor("_OutlineColor", fill);
        eng::GameObject* go = eng::GameObject::Create("Shape");
        go->transform()->SetPosition(item->transform()->position());
        go->transform()->SetLocalScale(item->transform()->localScale());
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite(item->sprite());
        sr->SetMaterial(material);
        // One order below the item, so the item covers the middle and only what sticks out past
        // its edge is seen.
        sr->SetSortingOrder(item->sortingOrder() - 1);
        return sr;
    }
    eng::Color At(float x, float y) {
        const eng::PixelImage img = engine_.Service<eng::RenderPipeline>().CaptureScreen();
        return Probe(img, *cam_, {x, y, 0});
    }
    eng::Camera* cam_ = nullptr;
};

TEST_F(OutlineEffectsTest, AnOutlineRingsTheItemInItsColourAndAShadowFillsItsShape) {
    // The item spans -2 to 2 on both axes. Width 0.5 carries the ring to 2.5, so 2.25 lies inside
    // it and 3.2 beyond it. Half-transparent black halves the sky behind it: 0.2, 0.2, 0.8 becomes
    // 0.1, 0.1, 0.4.
    const struct {
        const char* what;
        float width;
        eng::Color fill;
        bool withItem;
        float x, y;
        eng::Color expected;
    } cases[] = {
        {"item stays on top", 0.5f, kWhite, true, 0, 0, kRed},
        {"ring right of the edge", 0.5f, kWhite, true, 2.25f, 0, kWhite},
        {"ring above the edge", 0.5f, kWhite, true, 0, 2.25f, kWhite},
        {"ring at a corner", 0.5f, kWhite, true, 2.2f, 2.2f, kWhite},
        {"nothing past the ring", 0.5f, kWhite, true, 0, 3.2f, kSky},
        {"shadow fills the shape", 0, eng::Color(0, 0, 0, 0.5f), false, 0, 0, eng::Color(0.1f, 0.1f, 0.4f, 1)},
        {"shadow does not grow", 0, eng::Color(0, 0, 0, 0.5f), false, 0, 2.25f, kSky},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SpriteRenderer* item = AddItem();
        eng::SpriteRenderer* shape = AddShape(item, c.width, c.fill);
        // The item would cover the sampled centre, so the shadow cases hide it once the shape has
        // copied its sprite, position and scale.
        if (!c.withItem) item->gameObject()->SetActive(false);
        EXPECT_PRED_FORMAT2(
            [](const char*, const char*, const eng::Color& a, const eng::Color& b) {
                // Four steps of 255, about 0.016, leave room for rounding in the blend and the
                // capture.
                return rendertest::NearTol(a, b, 4.0f / 255.0f)
                           ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << a.ToHex() << " vs " << b.ToHex();
            },
            At(c.x, c.y), c.expected);
        // The next case puts its pair at the same spot, so a leftover from this one would show up
        // in its capture.
        eng::Destroy(item->gameObject());
        eng::Destroy(shape->gameObject());
        engine_.Frame();
    }
}

}  // namespace
