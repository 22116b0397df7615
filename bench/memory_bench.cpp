// Memory of the whole game process on the shipped content at 540 x 960, every frame drawn as in
// a window: the peak after the first 60 frames of a first launch, and over `--autoplay 5` the
// peak, the resident memory of each level and the growth from level 2 to level 5. Each
// repetition runs the game afresh as a process of its own on a new profile, so every figure is
// that process's own peak (its maximum resident set). Reports only; the medians of the
// repetitions are the figures to compare.
#include <benchmark/benchmark.h>

#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double peakMiB = 0;
};

// Runs the game with `args` (output to /dev/null) in a fresh data folder under `dir`.
Run RunGame(const fs::path& dir, std::vector<std::string> args) {
    std::vector<std::string> all{WT_GAME_BINARY,  "--headless",
                                 "--fixed-dt",    "0.0166667",
                                 "--seed",        "7",
                                 "--window",      "540x960",
                                 "--data-dir",    (dir / "data").string(),
                                 "--content-dir", WT_SOURCE_CONTENT_DIR};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    Run run;
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    return run;
}

// The largest resident memory of each level, from the frame profile's rss_kib column.
std::map<int, double> PerLevel(const fs::path& csv) {
    std::map<int, double> levels;
    std::ifstream in(csv);
    std::string line;
    if (!std::getline(in, line)) return levels;
    std::vector<std::string> header;
    for (std::stringstream ss(line); std::getline(ss, line, ',');) header.push_back(line);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t level = column("level"), rss = column("rss_kib");
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        for (std::stringstream ss(line); std::getline(ss, line, ',');) cells.push_back(line);
        if (level >= cells.size() || rss >= cells.size()) continue;
        double& most = levels[std::atoi(cells[level].c_str())];
        most = std::max(most, std::atof(cells[rss].c_str()) / 1024.0);
    }
    return levels;
}

// drawn:0 as scripts/frame-profile.sh measures it (headless frames draw only what is captured),
// drawn:1 with every frame drawn as in a window.
void BM_PeakAfter60Frames(benchmark::State& state) {
    for (auto _ : state) {
        wt_test::TempFolder dir("memory");
        std::vector<std::string> args{"--frames", "60"};
        if (state.range(0)) args.insert(args.end(), {"--frame-profile", (dir.path() / "frames.csv").string()});
        const Run run = RunGame(dir.path(), args);
        if (!run.ok) {
            state.SkipWithError("the game did not run 60 frames");
            return;
        }
        state.counters["peak_MiB"] = run.peakMiB;
        std::fprintf(stderr, "peak after 60 frames%s: %.0f MiB\n", state.range(0) ? ", drawn" : "", run.peakMiB);
    }
}
BENCHMARK(BM_PeakAfter60Frames)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond);

void BM_Autoplay5Levels(benchmark::State& state) {
    for (auto _ : state) {
        wt_test::TempFolder dir("memory");
        const fs::path csv = dir.path() / "frames.csv";
        const Run run = RunGame(dir.path(), {"--autoplay", "5", "--frame-profile", csv.string()});
        if (!run.ok) {
            state.SkipWithError("autoplay did not finish five levels");
            return;
        }
        const std::map<int, double> levels = PerLevel(csv);
        state.counters["peak_MiB"] = run.peakMiB;
        std::string line;
        for (const auto& [level, mib] : levels) {
            state.counters["L" + std::to_string(level) + "_MiB"] = mib;
            line += " L" + std::to_string(level) + " " + std::to_string(static_cast<int>(mib + 0.5));
        }
        double growth = 0;
        if (levels.count(2) && levels.count(5) && levels.at(2) > 0) {
            growth = 100.0 * (levels.at(5) / levels.at(2) - 1.0);
            state.counters["growth_L2_L5_pct"] = growth;
        }
        std::fprintf(stderr, "autoplay 5: peak %.0f MiB; resident per level (MiB):%s; level 2 to 5: %+.1f %%\n",
                     run.peakMiB, line.c_str(), growth);
    }
}
BENCHMARK(BM_Autoplay5Levels)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace
