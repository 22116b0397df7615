// Frame costs of a battle on the shipped content at 540 x 960: the draw (two reels blurring as
// they spin), the side-by-side reveal and the result screen, each updated only and updated and
// drawn; and the time to load the battle scene. Reports only.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleResultUI.h"
#include "game/battle/ThemeRandomize.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/story/GameController.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The game booted headless on the fixed clock, past the first story, at its home screen.
struct BattleGame : BenchGame {
    BattleGame() : BenchGame({{"CurrentLevel", 2}, {"IsFirstOpen", 1}}, "battle") {
        if (app) Until([] { return Idle() && GameController::Instance(); }, 30);
    }

    static bool Idle() {
        const GameManager* gm = GameManager::Instance();
        return gm && !gm->IsLoading && !gm->IsSceneLoading();
    }
    void Frame(bool draw) {
        app->Frame();
        if (draw) app->engine().Service<eng::RenderPipeline>().RenderScreen();
    }
    // Loads the battle scene; the seconds of real time until its draw is ready.
    double EnterBattle() {
        const auto start = Clock::now();
        GameManager::Instance()->LoadScene(Configs::SCENE_INDEX::BATTLE);
        Until(
            [] {
                const BattleController* b = BattleController::Instance();
                return Idle() && b && b->Randomize() && b->Randomize()->IsReady();
            },
            10);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

bool ReachDraw(BattleGame& game, benchmark::State& state) {
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return false;
    }
    game.EnterBattle();
    const BattleController* b = BattleController::Instance();
    if (!b || !b->Randomize() || !b->Randomize()->IsReady()) {
        state.SkipWithError("the battle's draw did not come up (no themes?)");
        return false;
    }
    return true;
}

void BM_BattleSceneLoad(benchmark::State& state) {
    BattleGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(game.EnterBattle());
        state.PauseTiming();
        GameManager::Instance()->LoadScene(Configs::SCENE_INDEX::MAIN);
        game.Until([] { return BattleGame::Idle() && GameController::Instance(); }, 10);
        state.ResumeTiming();
    }
    state.SetLabel("the battle scene loaded until its draw is ready");
}
BENCHMARK(BM_BattleSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The reels spinning with their blur: the frames between the tap and the slash.
void BM_BattleDrawFrame(benchmark::State& state) {
    BattleGame game;
    if (!ReachDraw(game, state)) return;
    const bool draw = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        // Every 2 s of frames the reels start again.
        if (frame++ % 120 == 0) {
            state.PauseTiming();
            BattleController::Instance()->SetupBattle();
            game.Frame(false);
            BattleController::Instance()->Randomize()->OnClickReveal();
            state.ResumeTiming();
        }
        game.Frame(draw);
    }
    state.SetLabel(draw ? "update and draw 540x960" : "update only");
}
BENCHMARK(BM_BattleDrawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The side-by-side reveal and then the result screen, reached by the controller's own steps.
void BM_BattleRevealAndResultFrames(benchmark::State& state) {
    BattleGame game;
    if (!ReachDraw(game, state)) return;
    const bool draw = state.range(0) != 0;
    double revealMs = 0, resultMs = 0;
    int revealFrames = 0, resultFrames = 0;
    for (auto _ : state) {
        BattleController* b = BattleController::Instance();
        b->Randomize()->OnClickReveal();
        game.Until([b] { return b->IsPicking(); }, 10);
        b->SelectTheme(0);
        game.Until([b] { return b->CurrentStep() == 1; }, 10);
        game.Until([] { return false; }, 1);
        b->InitBattle();
        while (b->IsBattling()) {
            const auto start = Clock::now();
            game.Frame(draw);
            revealMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ++revealFrames;
        }
        for (int i = 0; i < 300; ++i) {
            const auto start = Clock::now();
            game.Frame(draw);
            resultMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ++resultFrames;
        }
        b->SetupBattle();
        game.Frame(false);
    }
    state.counters["reveal_frame_ms"] = revealFrames ? revealMs / revealFrames : 0;
    state.counters["result_frame_ms"] = resultFrames ? resultMs / resultFrames : 0;
    state.SetLabel(draw ? "update and draw 540x960" : "update only");
}
BENCHMARK(BM_BattleRevealAndResultFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
