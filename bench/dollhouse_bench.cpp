// Frame costs of the doll house on the shipped content: the whole house of six open rooms, a
// room with its panel up and a full variant list, each as update only and as update + draw, and
// the cost of entering the house. Reports only.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/RoomController.h"
#include "game/shell/UIManager.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// A level-10 player whose six rooms are open, stepped to the home screen.
struct HouseGame : BenchGame {
    HouseGame()
        : BenchGame({{"CurrentLevel", 10}, {"ModelIndex", 1}, {"index_unlock", 6}, {"click_doll_house", 1}}, "house") {
        if (!app) return;
        Until(
            [] {
                const GameManager* gm = GameManager::Instance();
                const UIManager* ui = UIManager::Instance();
                return gm && !gm->IsLoading && gm->IsHome() && ui && ui->Interacable && !ui->IsShowSplash() &&
                       DollHouseController::Instance();
            },
            40);
        Frames(180);
    }

    // Pans to the house and waits for the camera.
    bool Enter() {
        UIManager* ui = UIManager::Instance();
        if (!ui) return false;
        ui->OnCLickBuildHome();
        Frames(90);
        return ui->Interacable && GameManager::Instance()->IsShowDollHouse;
    }
    // Zooms into room 0 and waits for its panel.
    bool OpenRoom() {
        RoomController* room = DollHouseController::Instance()->Room(0);
        if (!room) return false;
        room->OnCLickRoom();
        Frames(90);
        const UIManager* ui = UIManager::Instance();
        return ui->DollHouseScene && !ui->DollHouseScene->ListItemData().empty();
    }
    void Draw() { app->engine().Service<eng::RenderPipeline>().CaptureScreen(); }
};

void Run(benchmark::State& state, bool room, bool draw) {
    HouseGame game;
    if (!game.app || !game.Enter() || (room && !game.OpenRoom())) {
        state.SkipWithError("the doll house did not open");
        return;
    }
    for (auto _ : state) {
        game.app->Frame();
        if (draw) game.Draw();
    }
    if (room)
        state.counters["entries"] = static_cast<double>(UIManager::Instance()->DollHouseScene->ListItemData().size());
}

void BM_HouseFrameUpdate(benchmark::State& state) { Run(state, false, false); }
void BM_HouseFrameUpdateDraw(benchmark::State& state) { Run(state, false, true); }
void BM_RoomPanelFrameUpdate(benchmark::State& state) { Run(state, true, false); }
void BM_RoomPanelFrameUpdateDraw(benchmark::State& state) { Run(state, true, true); }
BENCHMARK(BM_HouseFrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HouseFrameUpdateDraw)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_RoomPanelFrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_RoomPanelFrameUpdateDraw)->Unit(benchmark::kMillisecond)->Iterations(60);

// The build button's work and the first frame after it: rooms unlocked, dolls and saved
// furniture applied, the pan started. Each iteration goes back to the diary first (untimed).
void BM_EnterHouse(benchmark::State& state) {
    HouseGame game;
    if (!game.app || !UIManager::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    for (auto _ : state) {
        UIManager* ui = UIManager::Instance();
        ui->OnCLickBuildHome();
        game.app->Frame();
        state.PauseTiming();
        game.Frames(90);
        ui->OnClickBack();
        game.Frames(90);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterHouse)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
