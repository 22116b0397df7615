// Tween costs: a frame with 10,000 running moves, and making and finishing tweens.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations, to show the frame pass makes none.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs operator new with free() once both are inlined and warns; they do match here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kTransforms = 10000;

std::vector<eng::Transform*> MakeTransforms(int n) {
    std::vector<eng::Transform*> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(eng::GameObject::Create("Mover")->transform());
    return out;
}

// One engine frame with 10,000 TweenMove tweens running (endless yoyo, so none ever ends).
void BM_FrameWith10kMoves(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
    const auto transforms = MakeTransforms(kTransforms);
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        eng::TweenMove(transforms[i], {static_cast<float>(i % 100), 5, 0}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
    }
    engine.Frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        engine.Frame();
        benchmark::DoNotOptimize(transforms.back()->localPosition());
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
    state.counters["playing"] = eng::Tweening::TotalPlayingTweens();
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWith10kMoves)->Unit(benchmark::kMicrosecond);

// Only the tween pass, without the rest of the frame.
void BM_TweenPassWith10kMoves(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
    const auto transforms = MakeTransforms(kTransforms);
    for (eng::Transform* t : transforms) eng::TweenMove(t, {3, 5, 0}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
    engine.Frame();
    eng::TweenManager& tweens = eng::TweenManager::Current();
    const long before = g_allocations.load();
    for (auto _ : state) tweens.Update();
    state.SetItemsProcessed(state.iterations() * kTransforms);
    state.counters["allocs/pass"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenPassWith10kMoves)->Unit(benchmark::kMicrosecond);

// Making a tween, with its options and callback, and completing it at once.
void BM_CreateAndComplete(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
    eng::Transform* t = eng::GameObject::Create("Mover")->transform();
    int completed = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        eng::Tween tw =
            eng::TweenMove(t, {1, 2, 3}, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([&completed] { ++completed; });
        tw.Complete();
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/tween"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateAndComplete);

// A batch of short tweens made and run to their end by the frame pass.
void BM_CreateBatchAndFinishInAFrame(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(0.1));
    const int n = static_cast<int>(state.range(0));
    const auto transforms = MakeTransforms(n);
    for (auto _ : state) {
        for (eng::Transform* t : transforms) eng::TweenScale(t, 2.0f, 0.1f);
        engine.Frame();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["left"] = eng::Tweening::TotalActiveTweens();
}
BENCHMARK(BM_CreateBatchAndFinishInAFrame)->Arg(1000)->Arg(kTransforms)->Unit(benchmark::kMicrosecond);

// A sequence of three steps, made and played through.
void BM_SequenceLifetime(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(0.1));
    eng::Transform* t = eng::GameObject::Create("Mover")->transform();
    for (auto _ : state) {
        eng::Tweening::Sequence()
            .Append(eng::TweenMoveX(t, 1, 0.1f))
            .Join(eng::TweenScale(t, 1.2f, 0.1f))
            .AppendCallback([] {})
            .Append(eng::TweenMoveY(t, 1, 0.1f));
        engine.RunFrames(2);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SequenceLifetime);

// 100,000 three-float tweens (local moves) stepped once, by ease: the figure bench/tween_reference.json
// keeps from earlier builds, so scripts/frame-profile.sh can print this build's ratio against it.
void BM_Step100kThreeFloat(benchmark::State& state) {
    constexpr int kTweens = 100000;
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60.0));
    const auto transforms = MakeTransforms(kTweens);
    const auto ease = static_cast<eng::Ease>(state.range(0));
    for (eng::Transform* t : transforms)
        eng::TweenLocalMove(t, {3, 5, 1}, 1.0f).SetEase(ease).SetLoops(-1, eng::LoopType::Yoyo);
    engine.Frame();
    eng::TweenManager& tweens = eng::TweenManager::Current();
    for (auto _ : state) tweens.Update();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Step100kThreeFloat)
    ->ArgName("ease")
    ->Arg(static_cast<int>(eng::Ease::OutSine))
    ->Arg(static_cast<int>(eng::Ease::OutQuad))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
