#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgImage.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace eng;

namespace {

// A wardrobe item in the game's style: a fill, a fold shade, an outline and a cut-out edge.
std::string ItemSvg(const char* fill, const char* shade) {
    // fmt puts the two colours in at {0} and {1}. Any literal brace added to this text would have
    // to be doubled.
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
    // Parsing is done once, outside the loop, so the time is that of rasterizing alone.
    auto svg = SvgImage::Parse(ItemSvg("#F7A8C4", "#D28FA6"), "item");
    if (!svg) {
        state.SkipWithError("the drawing did not parse");
        return;
    }
    const float ppu = static_cast<float>(state.range(0));
    // A hundred drawing units make one world unit. For a 500 x 600 drawing, 32 pixels per unit
    // gives 160 x 192 pixels, and 144 (32 * 4.5) gives 720 x 864.
    const int w = static_cast<int>(svg->size().x / 100.0f * ppu), h = static_cast<int>(svg->size().y / 100.0f * ppu);
    for (auto _ : state) {
        auto img = svg->Rasterize(w, h);
        benchmark::DoNotOptimize(img);
    }
    state.SetLabel(fmt::format("{}x{} px", w, h));
}
BENCHMARK(BM_SvgRasterizePerSprite)->Arg(32)->Arg(144)->Unit(benchmark::kMillisecond);

// The slowest frame of a zoom onto a few drawings (scale 1 to 6 over a second, drawn as a window
// would), and a render-to-texture camera's render of them at a density not drawn yet, prepared
// a second of play before: the frames that rasterize drawings at a new size. Arg 1 rasterizes
// ahead on the workers, arg 0 everything where the draw asks. The time is the slower of the two.
void BM_WorstFrameOfAZoomAndAPhotograph(benchmark::State& state) {
    Log::SetMinimumStderrLevel(LogLevel::Error);
    const bool ahead = state.range(0) != 0;
    RasterAhead::SetEnabled(ahead);
    const char* fills[][2] = {{"#F7A8C4", "#D28FA6"}, {"#A8E6CF", "#8FC4B0"}, {"#A0D8F1", "#88B8CD"}};
    using Clock = std::chrono::steady_clock;
    double zoomWorst = 0, photoWorst = 0;
    for (auto _ : state) {
        Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
        auto& device = engine.Service<GraphicsDevice>();
        if (!device.InitHeadless(540, 960)) {
            state.SkipWithError("no software renderer");
            return;
        }
        auto& pipeline = engine.Service<RenderPipeline>();
        pipeline.SetDrawHeadlessFrames(true);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -65});
        camGo->AddComponent<Camera>()->SetFieldOfView(50);
        GameObject* root = GameObject::Create("Zoomed");
        std::vector<SpriteRenderer*> items;
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("Item");
            go->transform()->SetParent(root->transform(), false);
            go->transform()->SetLocalPosition({(static_cast<float>(i) - 1.0f) * 1.5f, 0, 0});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->SetSprite(Sprite::FromSvgText(ItemSvg(fills[i][0], fills[i][1]), "item"));
            items.push_back(sr);
        }
        auto timed = [&](auto&& work) {
            const auto start = Clock::now();
            work();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        double zoom = 0;
        for (int f = 0; f <= 60; ++f) {
            const float s = 1.0f + 5.0f * static_cast<float>(f) / 60.0f;
            root->transform()->SetLocalScale({s, s, 1});
            zoom = std::max(zoom, timed([&] { engine.Frame(); }));
        }
        // The photograph: the items back at scale 1 seen at about twice the zoom's last density.
        root->transform()->SetLocalScale({1, 1, 1});
        GameObject* photoGo = GameObject::Create("Photo");
        photoGo->transform()->SetPosition({0, 0, -20});
        auto* photo = photoGo->AddComponent<Camera>();
        photo->SetOrthographic(true);
        photo->SetOrthographicSize(2);
        photo->SetTargetTexture(std::make_shared<RenderTexture>(1280, 720));
        photo->SetEnabled(false);
        pipeline.PrepareCamera(*photo);
        for (int f = 0; f < 60; ++f) {
            engine.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // as a window at 60 fps waits
        }
        const double shot = timed([&] { photo->Render(); });
        zoomWorst = std::max(zoomWorst, zoom);
        photoWorst = std::max(photoWorst, shot);
        state.SetIterationTime(std::max(zoom, shot) / 1000.0);
    }
    state.counters["zoom worst ms"] = zoomWorst;
    state.counters["photograph ms"] = photoWorst;
    RasterAhead::SetEnabled(true);
    state.SetLabel(ahead ? "rasterized ahead" : "rasterized where drawn");
}
BENCHMARK(BM_WorstFrameOfAZoomAndAPhotograph)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
