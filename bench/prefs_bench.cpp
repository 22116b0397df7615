/*
 * Times integer and string writes and reads of the preference store on a database file in a
 * scratch folder. Each benchmark builds its own store and keys before timing, then walks the keys
 * in a circle with a running index. The read benchmarks first store every key, so each timed
 * lookup finds a value.
 */
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A store in a fresh temporary folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore() : store_(dir_ / "prefs.db") {}
    eng::PreferenceStore& operator*() { return store_; }

private:
    // Must stay declared before store_: the store's path is built from it, and the reverse order
    // of destruction closes the store before the folder goes.
    wt_test::TempFolder dir_{"prefs-bench"};
    eng::PreferenceStore store_;
};

// n must be at least 1, since the callers take an index modulo the number of keys.
std::vector<std::string> MakeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Story_" + std::to_string(i) + "_Progress");
    return keys;
}

// Each SetInt is its own committed transaction, so this measures commits (fsync included).
void BM_SetInt(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    ScratchStore store;
    const auto keys = MakeKeys(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // The growing i also makes each write a change: with 64 keys, key 0 gets 0 first and 64 on
        // the next round.
        bool ok = (*store).SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        benchmark::DoNotOptimize(ok);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->Arg(1)->Arg(64);

void BM_SetString(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    ScratchStore store;
    const auto keys = MakeKeys(64);
    // The length must be at least 1 because the loop overwrites value[0].
    std::string value(static_cast<std::size_t>(state.range(0)), 'o');
    std::size_t i = 0;
    for (auto _ : state) {
        // SQLite skips rewriting an identical row, so each write must change the value.
        value[0] = static_cast<char>('a' + i % 26);
        // A key comes round after 64 writes, when the letter has moved on by 64 % 26 = 12: key 0
        // gets 'a', then 'm'.
        bool ok = (*store).SetString(keys[i++ % keys.size()], value);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString)->Arg(16)->Arg(4096);

// Reads never touch SQLite.
void BM_GetInt(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    ScratchStore store;
    const auto keys = MakeKeys(static_cast<int>(state.range(0)));
    // Stored values start at 0, so the fallback of -1 below can't be mistaken for one.
    for (std::size_t k = 0; k < keys.size(); ++k) (*store).SetInt(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((*store).GetInt(keys[i++ % keys.size()], -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Arg(16)->Arg(1024);

void BM_GetString(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    ScratchStore store;
    const auto keys = MakeKeys(256);
    for (const auto& k : keys) (*store).SetString(k, "Outfit_Red_Dress");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((*store).GetString(keys[i++ % keys.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

}  // namespace
