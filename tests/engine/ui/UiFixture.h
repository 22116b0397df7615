/*
 * Gives interface tests a running engine without a window, short builders for canvases, rects and
 * images, and helpers for judging captured pixels. A test usually starts with MakeCanvas, hangs
 * rects or images below its transform, and compares points of a capture through At and Near. The
 * builders return raw pointers to objects that they do not own.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace uitest {

// An engine on a fixed 0.1 s clock with a headless portrait screen and helpers to build
// interface trees.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(int w = 540, int h = 960) : engine_(std::make_unique<eng::FixedStepClock>(0.1)) {
        device_ = &engine_.Service<eng::GraphicsDevice>();
        // A googletest ASSERT cannot be used in a constructor, so a failed start is recorded here
        // and the test body still runs.
        EXPECT_TRUE(device_->InitHeadless(w, h));
    }

    // An overlay canvas scaled from the 1080 x 1920 reference.
    eng::Canvas* MakeCanvas(const std::string& name = "Canvas", float match = 0, int sortingOrder = 0) {
        eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(name);
        go->SetLayer(5);
        auto* scaler = go->AddComponent<eng::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(match);
        auto* canvas = go->AddComponent<eng::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        // Updated at once so that the canvas can be used before the first frame. At the default
        // screen size its scale is 540 / 1080 = 0.5.
        canvas->UpdateCanvas();
        return canvas;
    }

    static eng::RectTransform* RectOf(eng::GameObject* go) {
        return dynamic_cast<eng::RectTransform*>(go->transform());
    }

    // Both anchors take the same point, so size is the rect's real size and pos is the pivot's
    // offset from that point. Under a 1080-wide canvas, a centred rect 100 wide at x 0 spans 490
    // to 590.
    static eng::RectTransform* MakeRect(eng::Transform* parent, const std::string& name, eng::Vector2 pos,
                                        eng::Vector2 size, eng::Vector2 anchor = {0.5f, 0.5f},
                                        eng::Vector2 pivot = {0.5f, 0.5f}) {
        eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(name, parent);
        go->SetLayer(5);
        auto* rt = RectOf(go);
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    static eng::Image* MakeImage(eng::Transform* parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                                 eng::Color color = eng::Color::White()) {
        auto* img = MakeRect(parent, name, pos, size)->gameObject()->AddComponent<eng::Image>();
        img->SetColor(color);
        return img;
    }

    // A sprite of one colour, `pixels` a side at 100 pixels per unit.
    static std::shared_ptr<eng::Sprite> Solid(const eng::Color& c, int pixels = 8) {
        return eng::Sprite::FromTexture(eng::Texture::FromPixels(eng::PixelImage(pixels, pixels, c)));
    }

    eng::Engine engine_;
    eng::GraphicsDevice* device_ = nullptr;
};

// Each channel, alpha included, may differ by up to 3 steps of 255, about 0.0118.
inline bool Near(const eng::Color& a, const eng::Color& b, float tol = 3.0f / 255.0f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// A pixel of a capture at a screen point (bottom-left origin).
inline eng::Color At(const eng::PixelImage& img, float x, float y) {
    // Image rows run from the top, so y is flipped: with a height of 960, y 0.5 reads row 959 and
    // y 959.5 reads row 0.
    return img.Pixel(static_cast<int>(std::floor(x)), img.height() - 1 - static_cast<int>(std::floor(y)));
}

}  // namespace uitest

namespace eng {
// Kept in the namespace of Color because googletest finds PrintTo by argument-dependent lookup.
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.ToHex(); }
}  // namespace eng
