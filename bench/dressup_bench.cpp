/*
 * Times one frame of a populated dressing scene, headless, as update only or as update and draw.
 * The DressingScene constructor does all the loading and dressing before the timed loop starts,
 * and each timed step then moves the pointer, runs the engine and optionally renders. The number
 * of worn items is reported beside the time, since a scene that failed to dress would be cheaper
 * and not comparable.
 */
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// The dressing scene: four wardrobe pages, a doll wearing one item of every slot the pages
// offer, and the hand following a pointer that circles over the page.
struct DressingScene {
    // Declared before the engine so that it is destroyed after it, and the data folder still
    // exists while the engine shuts down.
    wt_test::TempFolder data{"bench-dressing"};
    eng::Engine engine{std::make_unique<eng::FixedStepClock>(1.0 / 60.0)};
    ModelController* doll = nullptr;
    int worn = 0;

    DressingScene() {
        eng::DataFolder::Init(data.path());
        engine.Service<eng::GraphicsDevice>().InitHeadless(540, 960);
        engine.Service<eng::RenderPipeline>();
        // The content root and the type registration come before the first prefab load, which
        // depends on both.
        eng::Resources::SetContentRoot(WT_SOURCE_CONTENT_DIR);
        RegisterAllTypes();
        eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/effects/ObjectsManager"));
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -65});
        cam->AddComponent<eng::Camera>()->SetFieldOfView(50);
        eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/hand/Hand"), cam->transform());
        eng::GameObject* d = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/dolls/Doll1"));
        d->transform()->SetPosition({0, 15, 0});
        d->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
        doll = d->GetComponent<ModelController>();
        const char* sets[] = {"Casual", "Party", "School", "Sweet"};
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* s =
                eng::Instantiate(eng::Resources::Load<eng::Prefab>(std::string("prefabs/sets/") + sets[i]));
            if (!s) continue;
            // Pages 0 and 2 share x = -8 and pages 1 and 3 share x = 8, so they lie over each
            // other in pairs.
            s->transform()->SetPosition({(i % 2 == 0 ? -8.0f : 8.0f), -11.5f, 0});
            if (auto* set = s->GetComponent<ItemSets>()) {
                set->InitSet();
                // Starts afresh for each page, so the doll can be handed an item for the same slot
                // by several pages.
                bool used[14] = {};
                for (ItemWearable* item : set->GetAllItem()) {
                    const int slot = static_cast<int>(item->SlotID());
                    // The range test keeps the index inside used. A locked item is skipped without
                    // marking its slot, so a later unlocked item can still fill it.
                    if (slot < 0 || slot >= 14 || used[slot] || item->IsLock()) continue;
                    used[slot] = true;
                    if (doll) doll->EquipItem(item);
                }
            }
        }
        engine.RunFrames(5);
        if (doll) worn = doll->TotalEquiped();
    }

    void Frame(int i, bool draw) {
        // Steps of 0.05 radians make a full circle in about 126 frames. At i = 0 the pointer is at
        // (420, 300), and x stays within 120 to 420 and y within 180 to 420, inside the 540 x 960
        // screen.
        const float a = static_cast<float>(i) * 0.05f;
        engine.Service<eng::InputSystem>().InjectPointer(
            {eng::PointerEvent::Move, {270 + 150 * std::cos(a), 300 + 120 * std::sin(a)}});
        engine.Frame();
        if (draw) engine.Service<eng::RenderPipeline>().RenderScreen();
    }
};

void BM_DressingSceneFrame(benchmark::State& state) {
    DressingScene scene;
    const bool draw = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) scene.Frame(i++, draw);
    state.counters["worn"] = scene.worn;
    state.SetLabel(draw ? "update and draw 540x960" : "update only");
}
BENCHMARK(BM_DressingSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
