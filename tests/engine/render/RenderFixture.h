/*
 * Runs an engine without a window and gives rendering tests the helpers they share. A test derives
 * from RenderFixture, adds cameras and sprites through it, captures the screen, finds a pixel with
 * Probe and compares it using Near. The constructor has the headless device ready before the test
 * body starts. AddSprite and AddCamera return plain pointers that the caller does not delete.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <memory>
#include <string>

namespace rendertest {

// An engine on a fixed clock with a headless 90 x 160 screen.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kW = 90, kH = 160;

    // EXPECT is used because ASSERT returns from the enclosing function, which a constructor does
    // not allow.
    RenderFixture() : engine_(std::make_unique<eng::FixedStepClock>(0.1)) {
        device_ = &engine_.Service<eng::GraphicsDevice>();
        EXPECT_TRUE(device_->InitHeadless(kW, kH));
    }

    // A 1 x 1 unit sprite of one colour.
    static std::shared_ptr<eng::Sprite> Solid(const eng::Color& c) {
        // Four pixels at 4 pixels per unit make one unit, so the scale given to AddSprite is also
        // the sprite's size in world units.
        auto tex = eng::Texture::FromPixels(eng::PixelImage(4, 4, c));
        return eng::Sprite::FromTexture(tex, {0.5f, 0.5f}, 4.0f);
    }

    eng::SpriteRenderer* AddSprite(const std::string& name, const eng::Color& c, eng::Vector3 pos, float scale,
                                   int layer = 0) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite(Solid(c));
        return sr;
    }

    eng::Camera* AddCamera(const std::string& name, eng::Vector3 pos, float depth) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<eng::Camera>();
        cam->SetDepth(depth);
        return cam;
    }

    // The captured pixel under a world point as the camera sees it.
    static eng::Color Probe(const eng::PixelImage& img, const eng::Camera& cam, eng::Vector3 world) {
        // Screen y grows upwards but image rows count from the top, so the row is flipped: s.y =
        // 120 gives row 160 - 1 - 120 = 39.
        const eng::Vector3 s = cam.WorldToScreenPoint(world);
        return img.Pixel(static_cast<int>(std::floor(s.x)), img.height() - 1 - static_cast<int>(std::floor(s.y)));
    }

    eng::Engine engine_;
    eng::GraphicsDevice* device_ = nullptr;
};

// Alpha is compared as well, so a transparent pixel does not match an opaque one of the same
// colour.
inline bool NearTol(const eng::Color& a, const eng::Color& b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}
// Within a rounding step or two of 8-bit pixels.
inline bool Near(const eng::Color& a, const eng::Color& b) { return NearTol(a, b, 2.5f / 255.0f); }

}  // namespace rendertest

// Readable colour failures.
namespace eng {
// Has to live in Color's own namespace, because GoogleTest finds PrintTo by argument-dependent
// lookup.
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.ToHex(); }
}  // namespace eng
