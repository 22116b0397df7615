#include "engine/render/PixelImage.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The counters that only ever grow while a profile is played; Unlock_ counts the photographs.
constexpr const char* kCounters[] = {"CurrentLevel", "Coin", "Unlock_"};

struct StoreState {
    std::string integrity;
    std::map<std::string, long long> counters;
};

// SQLite's integrity check and the counters, read without writing anything.
StoreState ReadStore(const fs::path& db) {
    StoreState state;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.integrity = std::string("cannot open: ") + sqlite3_errmsg(handle);
        sqlite3_close(handle);
        return state;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            for (const char* counter : kCounters) {
                if (key == counter) state.counters[key] = sqlite3_column_int64(st, 1);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return state;
}

std::vector<std::string> AutoplayFlags(const fs::path& data, int levels) {
    return {"--headless",
            "--fixed-dt",
            "0.0166667",
            "--seed",
            "1",
            "--data-dir",
            data.string(),
            "--content-dir",
            WT_TEST_CONTENT_DIR,
            "--autoplay",
            std::to_string(levels)};
}

// Starts the game with its output going nowhere.
pid_t Start(std::vector<std::string> args) {
    args.insert(args.begin(), WT_GAME_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool ParsesAsJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::accept(in);
}

// The temporary files of atomic writes under the data folder: name -> the process that wrote it.
std::map<std::string, std::string> Temporaries(const fs::path& data) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.rfind(".tmp-");
        if (name.starts_with(".") && mark != std::string::npos)
            found[entry.path().lexically_relative(data).string()] =
                name.substr(mark + 5, name.find('-', mark + 5) - mark - 5);
    }
    return found;
}

// Killed at random moments of its autoplay, again and again on one data folder, the game leaves
// a sound store, counters that never went back, a readable picture for every photograph counted,
// readable doll-house and consent files, and only the last run's half-written files, which the
// next start removes. Then it plays on from where the kills left it. WT_CRASH_KILLS and
// WT_CRASH_SEED run it longer or otherwise (scripts/crash-soak.sh).
TEST(CrashSafetyTest, RandomKillsDuringAutoplayLoseNothing) {
    const char* killsText = std::getenv("WT_CRASH_KILLS");
    const char* seedText = std::getenv("WT_CRASH_SEED");
    const int kills = killsText ? std::max(1, std::atoi(killsText)) : 20;
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 19u;
    std::mt19937 random(seed);
    // From before the store is opened to well into a level (a level takes a few seconds here).
    std::uniform_int_distribution<int> killAfterMs(20, 6000);
    // Well past the moment a start opens the data folder.
    constexpr int kOpensTheFolderMs = 1500;

    const wt_test::TempFolder folder("crash");
    const fs::path data = folder.path();
    std::map<std::string, long long> last;
    // Runs whose half-written files may still be there: the last one that lived long enough to
    // open the data folder (and so remove those of the runs before it), and every run since.
    std::set<std::string> mayLeave;
    auto check = [&]() {
        if (fs::exists(data / "prefs.db")) {
            const StoreState store = ReadStore(data / "prefs.db");
            EXPECT_EQ(store.integrity, "ok");
            for (const auto& [key, value] : store.counters) {
                EXPECT_GE(value, last[key]) << key << " went back";
                last[key] = value;
            }
        }
        for (long long i = 0; i < last["Unlock_"]; ++i) {
            const fs::path png = data / ("CaptureImage/CameraScreenShot" + std::to_string(i) + ".png");
            EXPECT_TRUE(eng::PixelImage::LoadPNG(png).has_value()) << png;
        }
        for (const char* file : {"configItem.json", "listDollData.json", "consent.json"}) {
            if (fs::exists(data / file)) {
                EXPECT_TRUE(ParsesAsJson(data / file)) << file;
            }
        }
        for (const auto& [file, pid] : Temporaries(data))
            EXPECT_TRUE(mayLeave.contains(pid)) << file << " was left by an earlier run";
    };

    for (int k = 0; k < kills && !HasFailure(); ++k) {
        const int ms = killAfterMs(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(ms) + " ms (seed " +
                     std::to_string(seed) + ")");
        const pid_t pid = Start(AutoplayFlags(data, 30));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        if (ms >= kOpensTheFolderMs) mayLeave.clear();
        mayLeave.insert(std::to_string(pid));
        check();
    }
    if (!HasFailure()) {
        // Left alone, it plays a level further from wherever the kills left the profile.
        const long long level = last["CurrentLevel"];
        std::string flags;
        for (const std::string& f : AutoplayFlags(data, 1)) flags += f + " ";
        const apptest::RunResult run = apptest::RunGame(flags + "</dev/null");
        EXPECT_EQ(run.status, 0) << run.out;
        const nlohmann::json answer = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << run.out;
        std::printf("after %d kills (seed %u): level %lld, %lld coins, %lld photographs\n", kills, seed, level,
                    last["Coin"], last["Unlock_"]);
        mayLeave.clear();
        check();
        EXPECT_GT(last["CurrentLevel"], level);
    }
}

}  // namespace
