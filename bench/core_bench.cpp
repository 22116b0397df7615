/*
 * Times the engine core's frame and object costs with a bare Engine and no content loaded. Each
 * benchmark makes its Engine first, fills it through the static Create call, then times whole
 * frames or, in the last case, reads of references. The gap between the Counter and Spinner
 * results is the price of writing a transform in each update.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Spinner : eng::Behaviour {
    float angle = 0;
    void Update() override {
        angle += eng::Time::deltaTime() * 90.0f;
        transform()->SetLocalEulerAngles({0, 0, angle});
    }
};

// Does next to nothing, so its frame time is mostly the engine's own dispatch.
struct Counter : eng::Behaviour {
    int n = 0;
    void Update() override { ++n; }
};

// One frame of 10,000 behaviours: empty-ish updates, then updates that move their transform.
template <class B>
void BM_FrameWithBehaviours(benchmark::State& state) {
    eng::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) eng::GameObject::Create("b")->AddComponent<B>();
    engine.Frame();  // Start everything
    for (auto _ : state) engine.Frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Counter)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameWithBehaviours, Spinner)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and destroying objects, freed at frame end.
void BM_CreateDestroy(benchmark::State& state) {
    eng::Engine engine;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            eng::Destroy(eng::GameObject::Create("x")->AddComponent<Counter>()->gameObject());
        // Stays inside the timed loop so that the freeing is measured and one pass's 1000 objects
        // don't pile up into the next.
        engine.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateDestroy)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on game time.
eng::Routine Tick(int* n) {
    for (;;) {
        ++*n;
        co_await eng::WaitForSeconds(0.001);
    }
}
void BM_Routines(benchmark::State& state) {
    eng::Engine engine;
    int n = 0;
    auto* owner = eng::GameObject::Create("owner")->AddComponent<Counter>();
    for (int i = 0; i < 10000; ++i) owner->StartRoutine(Tick(&n));
    for (auto _ : state) engine.Frame();
    // Counts waiting routines, 10,000 a frame, whether or not the frame was long enough to resume
    // them.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines)->Unit(benchmark::kMicrosecond);

void BM_RefRead(benchmark::State& state) {
    eng::Engine engine;
    std::vector<eng::Ref<eng::GameObject>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(eng::GameObject::Create("r"));
    // No object is destroyed, so this times the check on live targets only.
    for (auto _ : state) {
        int alive = 0;
        for (const auto& r : refs) alive += static_cast<bool>(r);
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RefRead);

}  // namespace
