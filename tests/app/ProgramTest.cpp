/*
 * Starts the real program with command-line flags and judges it by its exit status, its standard
 * output and the files in its data folder. The last test looks at the fixed clock through
 * GameHarness instead. Each test that gives the program a data folder makes a new temporary one,
 * so preferences and logs do not carry over between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/app/GameProcess.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using apptest::RunGame;
using apptest::RunResult;

TEST(ProgramTest, RunsHeadlessForAFrameCountAndDumpsPreferences) {
    const wt_test::TempFolder data("program");
    {
        // The inner block destroys the store before the program opens the same file.
        eng::PreferenceStore store(data / "prefs.db");
        store.SetInt("coins", 250);
        store.SetString("name", "Mia");
    }
    const RunResult r = RunGame("--headless --frames 30 --fixed-dt 0.02 --seed 3 --data-dir " + data.path().string() +
                                " --content-dir " + WT_TEST_CONTENT_DIR + " --dump-prefs");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto prefs = nlohmann::json::parse(r.out);
    EXPECT_EQ(prefs["coins"], 250);
    EXPECT_EQ(prefs["name"], "Mia");
    EXPECT_TRUE(std::filesystem::exists(data / "wardrobe-tales.log"));
}

// Each launch starts its own log; the four runs before it are kept and older ones removed.
TEST(ProgramTest, TheLogKeepsTheLastFewRunsOnly) {
    const wt_test::TempFolder data("program");
    // After seven runs the newest log has the plain name, the four before it carry the numbers 1
    // to 4, and the first two runs have no log left.
    for (int run = 0; run < 7; ++run) {
        const RunResult r = RunGame("--headless --frames 1 --fixed-dt 0.02 --scene Demo --data-dir " +
                                    data.path().string() + " --content-dir " + WT_TEST_CONTENT_DIR);
        ASSERT_EQ(r.status, 0) << run;
    }
    std::vector<std::string> logs;
    for (const auto& e : std::filesystem::directory_iterator(data.path())) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("wardrobe-tales")) logs.push_back(name);
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, (std::vector<std::string>{"wardrobe-tales.1.log", "wardrobe-tales.2.log", "wardrobe-tales.3.log",
                                              "wardrobe-tales.4.log", "wardrobe-tales.log"}));
    std::ifstream in(data / "wardrobe-tales.log");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t starts = 0;
    // ++at steps past the start of the match; without it find would return the same place for
    // ever.
    for (std::size_t at = 0; (at = text.find("Wardrobe Tales starting", at)) != std::string::npos; ++at) ++starts;
    EXPECT_EQ(starts, 1u) << "one run per file";
}

TEST(ProgramTest, BadArgumentsAndMissingContentFailClearly) {
    // The exit status tells the two failures apart: 2 for a flag value that cannot be read, 1 for
    // a content folder without content, here the empty data folder.
    EXPECT_EQ(RunGame("--frames x").status, 2);
    const wt_test::TempFolder data("program");
    EXPECT_EQ(
        RunGame("--headless --frames 1 --data-dir " + data.path().string() + " --content-dir " + data.path().string())
            .status,
        1);
}

TEST(ProgramTest, HarnessBootsTheChosenSceneOnTheFixedClock) {
    GameHarness::Options o;
    o.scene = "Demo";
    GameHarness h(o);
    h.Step(0.5);
    EXPECT_EQ(h.engine().time().frameCount, 30u);
    EXPECT_NEAR(h.engine().time().time, 0.5, 1e-9);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Demo");
}

}  // namespace
