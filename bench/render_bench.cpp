#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgImage.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A wardrobe item in the game's style: a fill, a fold shade, an outline and a cut-out edge.
std::string ItemSvg(const char* fill, const char* shade) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 500 600">
  <path d="M60 40 Q250 -10 440 40 L470 560 Q250 600 30 560 Z" fill="#FFFFFF"/>
  <path d="M80 60 Q250 20 420 60 L450 540 Q250 575 50 540 Z" fill="{0}" stroke="#4A3B52" stroke-width="12"
        stroke-linejoin="round"/>
  <path d="M250 60 L270 540 Q320 540 360 530 L300 60 Z" fill="{1}"/>
  <circle cx="180" cy="200" r="30" fill="#FFFFFF" opacity="0.6"/>
  <circle cx="320" cy="320" r="26" fill="#FFFFFF" opacity="0.6"/>
</svg>)",
                       fill, shade);
}

void BM_FrameOf300Sprites(benchmark::State& state) {
    Log::SetMinimumStderrLevel(LogLevel::Error);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool turned = state.range(2) != 0;  // turned sprites take SDL's triangle path, upright ones a copy
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    auto& device = engine.Service<GraphicsDevice>();
    if (!device.InitHeadless(w, h)) {
        state.SkipWithError("no software renderer");
        return;
    }
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -65});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(50);

    const char* fills[][2] = {{"#F7A8C4", "#D28FA6"},
                              {"#A8E6CF", "#8FC4B0"},
                              {"#A0D8F1", "#88B8CD"},
                              {"#FFE08A", "#D9BE75"},
                              {"#C9B6E4", "#AB9BC2"}};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (auto& f : fills) sprites.push_back(Sprite::FromSvgText(ItemSvg(f[0], f[1]), "item"));
    Rng rng(42);
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Item");
        go->transform()->SetPosition({rng.Range(-15.0f, 15.0f), rng.Range(-28.0f, 28.0f), rng.Range(-5.0f, 5.0f)});
        const float angle = rng.Range(-20.0f, 20.0f);
        if (turned) go->transform()->SetLocalEulerAngles({0, 0, angle});
        const float s = rng.Range(0.6f, 1.6f);
        go->transform()->SetLocalScale({s, s, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprites[static_cast<std::size_t>(i) % sprites.size()]);
        sr->SetSortingOrder(i);
    }
    engine.Frame();
    auto& pipeline = engine.Service<RenderPipeline>();
    pipeline.RenderScreen();  // rasterizes the drawings once
    for (auto _ : state) {
        pipeline.RenderScreen();
        benchmark::DoNotOptimize(device.drawCalls());
    }
    state.counters["sprites"] = 300;
    state.SetLabel(fmt::format("{}x{} {}{}", w, h, device.rendererName(), turned ? ", turned" : ", upright"));
}
BENCHMARK(BM_FrameOf300Sprites)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

// One item drawing rasterized at the size it takes on a 1080 x 1920 screen (about 32 pixels per
// unit) and at the makeup close-up (4.5 x).
void BM_SvgRasterizePerSprite(benchmark::State& state) {
    Log::SetMinimumStderrLevel(LogLevel::Error);
    auto svg = SvgImage::Parse(ItemSvg("#F7A8C4", "#D28FA6"), "item");
    if (!svg) {
        state.SkipWithError("the drawing did not parse");
        return;
    }
    const float ppu = static_cast<float>(state.range(0));
    const int w = static_cast<int>(svg->size().x / 100.0f * ppu), h = static_cast<int>(svg->size().y / 100.0f * ppu);
    for (auto _ : state) {
        auto img = svg->Rasterize(w, h);
        benchmark::DoNotOptimize(img);
    }
    state.SetLabel(fmt::format("{}x{} px", w, h));
}
BENCHMARK(BM_SvgRasterizePerSprite)->Arg(32)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace
