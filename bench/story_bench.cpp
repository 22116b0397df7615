// Frame costs of story mode on the shipped content: loading a story into the home-screen diary,
// and the busiest moments of its ending (the stage photographed and handed to the diary, the
// page turn to the next story). Reports only.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/StoryCatalog.h"
#include "game/story/StoryData.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A returning player at level 2, stepped to the home screen with the level's story in the diary.
struct StoryGame : BenchGame {
    StoryGame() : BenchGame({{"CurrentLevel", 2}}, "story") {
        if (!app) return;
        Until(
            [] {
                const GameManager* gm = GameManager::Instance();
                return gm && !gm->IsLoading && !gm->IsSceneLoading() && GameController::Instance() &&
                       GameController::Instance()->CurrentStory();
            },
            30);
        Frames(120);
    }
    // The level completed, its popup closed and the diary turned (or the event story returned to
    // the main diary): the slowest frame of the turn, in milliseconds.
    double CompleteAndTurn() {
        GameController* flow = GameController::Instance();
        flow->PrepareNextStory();
        if (UIManager* ui = UIManager::Instance(); ui && ui->StoryComplete())
            ui->StoryComplete()->gameObject()->SetActive(false);
        flow->ProgressNextStory();
        return SlowestFrame(180);
    }
};

// Every level of the level table, as the benchmarks' argument.
constexpr int kLastLevel = static_cast<int>(GameManager::ListLevel.size());

std::string StoryLabel(int level) { return StoryData::StoryPath(GameManager::ListLevel[level - 1]); }

// The home-screen diary rebuilt with the level's story: the old instance destroyed, the story
// asset instantiated, its pages put in the diary and rendered, in one frame.
void BM_StoryLoadIntoDiary(benchmark::State& state) {
    StoryGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    UserData::CurrentLevel(level);
    for (auto _ : state) {
        GameController::Instance()->LoadStoryDiary();
        game.Frames(2);  // the pages render themselves at the end of a frame
    }
    state.SetLabel(StoryLabel(level) + ": LoadStoryDiary and two frames");
}
BENCHMARK(BM_StoryLoadIntoDiary)->Unit(benchmark::kMillisecond)->Iterations(20)->DenseRange(1, kLastLevel);

// The stage script from the pasted photograph to the capture, frame by frame; the reported time
// is its slowest frame.
void BM_StoryScriptSlowestFrame(benchmark::State& state) {
    StoryGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        UserData::CurrentLevel(level);
        GameController* flow = GameController::Instance();
        flow->LoadStoryDiary();
        game.Frames(2);
        StoryData* story = flow->CurrentStory();
        if (!story) {
            state.SkipWithError("no story to play");
            return;
        }
        const eng::Ref<StoryData> played(story);
        state.ResumeTiming();
        story->AttachModel();
        double worst = 0;
        for (int i = 0;
             i < 60 * 90 && played.get() && played->CurrentEventIndex() < static_cast<int>(played->Events().size());
             ++i)
            worst = std::max(worst, game.SlowestFrame(1));
        state.SetIterationTime(worst / 1000.0);
    }
    state.SetLabel(StoryLabel(level) + ": slowest frame of the script");
}
BENCHMARK(BM_StoryScriptSlowestFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime()
    ->DenseRange(1, kLastLevel);

// The stage photographed and shrunk into the diary, then the completion and the page turn; each
// iteration is one ending, the reported time its slowest frame.
void BM_StoryEndingSlowestFrame(benchmark::State& state) {
    StoryGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    double captureWorst = 0, turnWorst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UserData::CurrentLevel(level);
        GameController* flow = GameController::Instance();
        flow->LoadStoryDiary();
        game.Frames(2);
        StoryData* story = flow->CurrentStory();
        if (!story) {
            state.SkipWithError("no story to end");
            return;
        }
        const auto events = story->Events().size();
        state.ResumeTiming();

        // Past the last event the stage is photographed and handed to the diary.
        const auto start = Clock::now();
        for (std::size_t i = 0; i <= events; ++i) story->GetNextEvent();
        captureWorst = std::max(captureWorst, game.SlowestFrame(240));
        turnWorst = std::max(turnWorst, game.CompleteAndTurn());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["capture_worst_ms"] = captureWorst;
    state.counters["turn_worst_ms"] = turnWorst;
    state.SetLabel(StoryLabel(level));
}
BENCHMARK(BM_StoryEndingSlowestFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime()
    ->DenseRange(1, kLastLevel);

// Every story the game reaches (the level table's stories, then the event story), by index.
const std::vector<std::string>& Stories() {
    static const std::vector<std::string> paths = StoryCatalog::StoryPaths();
    return paths;
}
void EveryStory(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(Stories().size()); ++i) b->Arg(i);
}
bool IsEventStory(const std::string& path) { return path == StoryData::HALLOWEEN_STORY_PATH; }
// A level that plays the story of `path` (the event story plays at any level).
int LevelOf(const std::string& path) {
    for (std::size_t i = 0; i < GameManager::ListLevel.size(); ++i)
        if (StoryData::StoryPath(GameManager::ListLevel[i]) == path) return static_cast<int>(i) + 1;
    return 2;
}

// One story read from its files and made, with nothing cached: its asset, art, sounds and lines.
void BM_StoryLoad(benchmark::State& state) {
    StoryGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    const std::string& path = Stories()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        eng::Resources::Clear();
        state.ResumeTiming();
        StoryData* story = StoryData::Spawn(path, GameController::STORY_POS, GameController::Instance()->transform());
        game.Frames(1);
        state.PauseTiming();
        if (!story) {
            state.SkipWithError("the story did not load");
            return;
        }
        eng::Destroy(story->gameObject());
        game.Frames(1);
        state.ResumeTiming();
    }
    state.SetLabel(path);
}
BENCHMARK(BM_StoryLoad)->Apply(EveryStory)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each story's stage script played from the pasted photograph to its capture, then the page turn
// (or, for the event story, the way back to the main diary): the slowest frame of each.
void BM_StoryScriptAndTurnSlowestFrame(benchmark::State& state) {
    StoryGame game;
    if (!game.app || !GameController::Instance()) {
        state.SkipWithError("the game did not reach its home screen");
        return;
    }
    const std::string& path = Stories()[static_cast<std::size_t>(state.range(0))];
    double scriptWorst = 0, turnWorst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameController* flow = GameController::Instance();
        UserData::CurrentLevel(LevelOf(path));
        flow->IsHalloweenStory = false;
        flow->LoadStoryDiary();
        if (IsEventStory(path)) {
            flow->IsHalloweenStory = true;
            flow->LoadStoryHalloween();
        }
        game.Frames(2);
        StoryData* story = flow->CurrentStory();
        if (!story) {
            state.SkipWithError("no story to play");
            return;
        }
        eng::Ref<StoryData> playing(story);
        state.ResumeTiming();

        const auto start = Clock::now();
        story->AttachModel();
        // The script runs until the capture puts the stage away (a minute at the most).
        for (int i = 0; i < 60 * 60 && playing && playing->gameObject()->activeSelf(); i += 30)
            scriptWorst = std::max(scriptWorst, game.SlowestFrame(30));
        turnWorst = std::max(turnWorst, game.CompleteAndTurn());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["script_worst_ms"] = scriptWorst;
    state.counters["turn_worst_ms"] = turnWorst;
    state.SetLabel(path);
}
BENCHMARK(BM_StoryScriptAndTurnSlowestFrame)
    ->Apply(EveryStory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
