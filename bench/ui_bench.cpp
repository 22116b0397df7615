/*
 * Times a still interface screen drawn frame by frame, and text layout alone. The screen is built
 * once, as a grid of tiles with a label each, and nothing in the timed loop changes it. The layout
 * benchmark calls the text builder directly, with no engine or canvas. Both do one untimed pass
 * first, so the figures describe repeated work and not the first filling of caches.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace {

// Accented Latin and Cyrillic are mixed in so that drawing needs glyphs beyond plain ASCII.
const char* kLabels[] = {"Play", "Chào bạn!", "Привет", "¡Hola!", "Shop", "Wardrobe", "Story 3", "Settings"};

// Makes a child whose transform is a RectTransform. The cast relies on Create being given that
// type, and its result is used unchecked.
eng::RectTransform* Place(eng::Transform* parent, const std::string& name, float x, float y, float w, float h) {
    auto* go = eng::GameObject::Create<eng::RectTransform>(name, parent);
    auto* rt = dynamic_cast<eng::RectTransform*>(go->transform());
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// A screen of 50 interface elements (25 images, 25 texts) on the 1080 x 1920 reference,
// drawn with the software renderer: one engine frame (canvas update and layout) and one draw.
// The third argument turns the drawn layers on: the still screen is then copied.
void BM_InterfaceFrame(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    eng::Engine engine;
    auto& device = engine.Service<eng::GraphicsDevice>();
    // The first two arguments are the target's width and height in pixels. SkipWithError does not
    // leave the function, hence the return.
    if (!device.InitHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto* root = eng::GameObject::Create<eng::RectTransform>("Canvas");
    root->AddComponent<eng::CanvasScaler>();
    root->AddComponent<eng::Canvas>();
    auto sprite =
        eng::Sprite::FromTexture(eng::Texture::FromPixels(eng::PixelImage(64, 64, eng::Color(0.97f, 0.66f, 0.77f, 1))));
    for (int i = 0; i < 25; ++i) {
        // Five columns 200 apart and five rows 340 apart, centred on zero. For i = 7 the column is
        // 2 and the row 1, giving x = 0 and y = -340; the row depends on integer division.
        const float x = static_cast<float>(i % 5) * 200 - 400, y = static_cast<float>(i / 5) * 340 - 680;
        auto* img = Place(root->transform(), "Tile", x, y, 180, 180)->gameObject()->AddComponent<eng::Image>();
        img->SetSprite(sprite);
        auto* text = Place(root->transform(), "Label", x, y - 130, 190, 60)->gameObject()->AddComponent<eng::Text>();
        text->SetFontSize(36);
        text->SetAlignment(eng::TextAnchor::MiddleCenter);
        text->SetColor(eng::Color(0.29f, 0.23f, 0.32f, 1));
        // The eight labels repeat, so i = 8 shows the first one again.
        text->SetText(kLabels[i % 8]);
    }
    auto& pipeline = eng::RenderPipeline::Get();
    // Set before the warm-up, so that the untimed draw already runs in the mode being measured.
    pipeline.SetDrawnLayers(state.range(2) != 0);
    engine.Frame();
    pipeline.RenderScreen();  // warm the glyph atlases and textures
    for (auto _ : state) {
        engine.Frame();
        pipeline.RenderScreen();
    }
    // 25 tiles and 25 labels, so the rate counts elements, not frames.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InterfaceFrame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->ArgNames({"w", "h", "layers"})
    ->Unit(benchmark::kMillisecond);

// Laying out a wrapped paragraph with a colour tag (fonts and glyphs cached).
void BM_LayoutParagraph(benchmark::State& state) {
    std::string text;
    // Each repeat closes its own colour tag, so the text can grow without nesting tags.
    for (int i = 0; i < 6; ++i) {
        text +=
            "Once upon a time the little doll found a <color=#E4572EFF>red ribbon</color> in the old wardrobe, "
            "and every morning she chose a new dress for the garden party. ";
    }
    eng::TextSettings s;
    s.fontSize = 40;
    s.width = 900;
    s.height = 1600;
    s.alignment = eng::TextAnchor::UpperCenter;
    // The result is dropped; this call only fills the caches before timing.
    eng::TextLayout::Build(text, s);
    for (auto _ : state) {
        eng::TextLayout l = eng::TextLayout::Build(text, s);
        benchmark::DoNotOptimize(l.glyphs().data());
    }
    // The size is in bytes and includes the tags' markup, so it exceeds the number of visible
    // characters.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
