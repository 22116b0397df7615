// Frame times of the game's screens as a player meets them, drawn as a window would: the loading
// screen of a first launch up to the first screen, and a returning player's level from the home
// screen through dressing, makeup, the stage, the reward and the page turn. Each run reports
// the median and the slowest frame of every screen (milliseconds), from the frame profile the
// game writes. Reports only.
#include <benchmark/benchmark.h>

#include "app/Driver.h"
#include "app/FrameState.h"
#include "bench/BenchGame.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The profile's CSV: one row of cells a frame, read by column name.
struct ProfileRows {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    explicit ProfileRows(const std::filesystem::path& csv) {
        std::ifstream in(csv);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
            if (header.empty())
                header = std::move(cells);
            else if (cells.size() == header.size())
                rows.push_back(std::move(cells));
        }
    }
    std::size_t Column(const char* name) const {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    }
};

// Frame totals by state.
std::map<std::string, std::vector<double>> FramesByState(const std::filesystem::path& csv) {
    const ProfileRows profile(csv);
    const std::size_t state = profile.Column("state"), total = profile.Column("total_ms");
    std::map<std::string, std::vector<double>> out;
    if (state >= profile.header.size() || total >= profile.header.size()) return out;
    for (const auto& cells : profile.rows) out[cells[state]].push_back(std::stod(cells[total]));
    return out;
}

bool Loading(const std::string& s) { return s == "loading" || s == "scene load" || s.rfind("scene ", 0) == 0; }

// The hitches of play (every frame after the loading screen): the slowest frame, how many went
// over 33 ms (two frames lost at 60 fps), and the slowest end-of-frame (render-to-texture
// routines), render and tween phases.
void ReportHitches(benchmark::State& state, const std::filesystem::path& csv) {
    const ProfileRows profile(csv);
    const std::size_t stateColumn = profile.Column("state");
    if (stateColumn >= profile.header.size()) return;
    std::map<std::string, double> worst;
    double over = 0;
    for (const auto& cells : profile.rows) {
        if (Loading(cells[stateColumn])) continue;
        for (const char* phase : {"total_ms", "end_of_frame_ms", "render_ms", "tweens_ms"}) {
            const std::size_t c = profile.Column(phase);
            if (c < cells.size()) worst[phase] = std::max(worst[phase], std::stod(cells[c]));
        }
        const std::size_t total = profile.Column("total_ms");
        over += total < cells.size() && std::stod(cells[total]) > 33 ? 1 : 0;
    }
    state.counters["play worst ms"] = worst["total_ms"];
    state.counters["play frames over 33 ms"] = over;
    state.counters["worst end_of_frame ms"] = worst["end_of_frame_ms"];
    state.counters["worst render ms"] = worst["render_ms"];
    state.counters["worst tweens ms"] = worst["tweens_ms"];
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(benchmark::State& state, const std::map<std::string, std::vector<double>>& frames,
            const std::vector<std::string>& screens) {
    for (const std::string& s : screens) {
        auto it = frames.find(s);
        if (it == frames.end()) continue;
        state.counters[s + " median ms"] = Median(it->second);
        state.counters[s + " worst ms"] = *std::max_element(it->second.begin(), it->second.end());
    }
}

// The game with its frame profile on, so headless frames are drawn and timed phase by phase;
// `sounds`, when given, is a sound cache copied into its data folder first.
struct ProfiledGame : BenchGame {
    explicit ProfiledGame(const std::map<std::string, int>& profile, const std::filesystem::path& sounds = {})
        : BenchGame(profile, "screens", [&sounds](CommandLine& cl, const std::filesystem::path& dir) {
              cl.frameProfile = (dir / "frames.csv").string();
              if (!sounds.empty())
                  std::filesystem::copy(sounds, dir / "sounds", std::filesystem::copy_options::recursive);
          }) {}
    std::filesystem::path csv() const { return dir / "frames.csv"; }
};

// A launch from the loading screen to the first screen the player can use: its loading frames and
// the frame work up to that screen.
void LaunchFrames(benchmark::State& state, const std::map<std::string, int>& profile,
                  const std::filesystem::path& sounds = {}) {
    for (auto _ : state) {
        ProfiledGame game(profile, sounds);
        if (!game.app) {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!game.Until([] { return !Loading(FrameState::Current()); }, 60)) {
            state.SkipWithError("the loading screen did not end");
            return;
        }
        game.app.reset();  // closes the profile
        std::vector<double> loading;
        for (const auto& [s, v] : FramesByState(game.csv())) {
            if (Loading(s)) loading.insert(loading.end(), v.begin(), v.end());
        }
        double work = 0;
        for (double ms : loading) work += ms;
        state.SetIterationTime(work / 1000.0);
        state.counters["loading median ms"] = Median(loading);
        state.counters["loading worst ms"] = loading.empty() ? 0 : *std::max_element(loading.begin(), loading.end());
        state.counters["frames over 50 ms"] =
            static_cast<double>(std::count_if(loading.begin(), loading.end(), [](double ms) { return ms > 50; }));
        state.counters["loading frames"] = static_cast<double>(loading.size());
    }
    state.SetLabel("time: frame work to the first screen");
}

// A first launch: a fresh profile and an empty sound cache, to doll selection.
void BM_FirstLaunchLoadingFrames(benchmark::State& state) { LaunchFrames(state, {}); }
BENCHMARK(BM_FirstLaunchLoadingFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

// A returning player's launch, to the home screen, with the sounds a first launch cached.
void BM_ReturningLaunchLoadingFrames(benchmark::State& state) {
    const std::map<std::string, int> returning = {{"CurrentLevel", 3}, {"SelectedModelIndex", 1}};
    static wt_test::TempFolder cache("screens-sounds");
    if (!std::filesystem::exists(cache / "sounds")) {
        ProfiledGame first(returning);
        if (!first.app || !first.Until([] { return !Loading(FrameState::Current()); }, 60)) {
            state.SkipWithError("the first launch did not end its loading screen");
            return;
        }
        first.app.reset();  // the music rendered ahead is written by now
        std::filesystem::copy(first.dir / "sounds", cache / "sounds", std::filesystem::copy_options::recursive);
    }
    LaunchFrames(state, returning, cache / "sounds");
}
BENCHMARK(BM_ReturningLaunchLoadingFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

// Plays LEVELS levels as a player would and closes the game, so its frame profile is complete;
// false, with the benchmark stopped and told why, when the game did not start or play stalled.
bool PlayLevels(benchmark::State& state, ProfiledGame& game, int levels) {
    if (!game.app) {
        state.SkipWithError("the game did not start");
        return false;
    }
    Driver driver(*game.app);
    const auto answer = driver.Autoplay(levels);
    if (!answer.value("ok", false)) {
        state.SkipWithError(("autoplay stopped: " + answer.dump()).c_str());
        return false;
    }
    game.app.reset();
    return true;
}

double FrameWorkMs(const std::map<std::string, std::vector<double>>& frames) {
    double played = 0;
    for (const auto& [s, v] : frames) {
        for (double ms : v) played += ms;
    }
    return played;
}

// A returning player's second level, played by autoplay from the home screen to the next one:
// each screen's median and slowest frame, and the hitches of the whole level (the stage's
// photograph, the page turn, popups opening).
void BM_LevelScreenFrames(benchmark::State& state) {
    for (auto _ : state) {
        ProfiledGame game({{"CurrentLevel", 2}, {"SelectedModelIndex", 1}});
        if (!PlayLevels(state, game, 1)) return;
        const auto frames = FramesByState(game.csv());
        state.SetIterationTime(FrameWorkMs(frames) / 1000.0);
        Report(state, frames, {"home", "dressing", "makeup", "story", "popup", "page turn", "splash"});
        ReportHitches(state, game.csv());
    }
    state.SetLabel("time: the whole level's frame work");
}
BENCHMARK(BM_LevelScreenFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// A first launch played through three levels in one session: the states whose pictures hold
// still (makeup, doll selection) are drawn from kept layers however the session got there.
void BM_SessionScreenFrames(benchmark::State& state) {
    for (auto _ : state) {
        ProfiledGame game({});
        if (!PlayLevels(state, game, 3)) return;
        const auto frames = FramesByState(game.csv());
        state.SetIterationTime(FrameWorkMs(frames) / 1000.0);
        Report(state, frames,
               {"doll selection", "dressing", "makeup", "story", "popup", "page turn", "splash", "advertisement"});
    }
    state.SetLabel("time: three levels' frame work");
}
BENCHMARK(BM_SessionScreenFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
