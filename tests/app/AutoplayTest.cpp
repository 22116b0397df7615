#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "tests/app/GameProcess.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(AutoplayCommandLineTest, TakesALevelCountAndRefusesBadOnes) {
    std::string error;
    auto c = CommandLine::Parse({"--headless", "--autoplay", "3"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->autoplay, 3);
    EXPECT_FALSE(CommandLine::Parse({"--headless"}, error)->autoplay);

    const struct {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "0"}, "--autoplay takes a number of levels, 1 to 1000 (got '0')"},
        {{"--autoplay", "three"}, "--autoplay takes a number of levels, 1 to 1000 (got 'three')"},
        {{"--autoplay", "1001"}, "--autoplay takes a number of levels, 1 to 1000 (got '1001')"},
        {{"--autoplay", "2", "--driver"},
         "--autoplay and --driver cannot be used together (the driver has its own autoplay command)"},
    };
    for (const auto& tc : bad) {
        EXPECT_FALSE(CommandLine::Parse(tc.args, error));
        EXPECT_EQ(error, tc.error);
    }
    EXPECT_NE(CommandLine::Usage().find("--autoplay N"), std::string::npos);
}

using apptest::RunGame;
using apptest::RunResult;

// Three levels from a fresh profile, played by the program itself: doll selection, the first
// story's tutorial, makeup from the second level, the third level's story 11, the rewards and the
// page turns, through the same input path as a player.
TEST(AutoplayTest, ThreeLevelsFromAFreshProfileReachLevelFourWithNoErrorInTheLog) {
    namespace fs = std::filesystem;
    const wt_test::TempFolder data("autoplay");
    const RunResult r = RunGame("--headless --fixed-dt 0.0166667 --seed 1 --data-dir " + data.path().string() +
                                " --content-dir " + WT_TEST_CONTENT_DIR + " --autoplay 3 --dump-prefs");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream out(r.out);
    std::string first;
    std::getline(out, first);
    const auto answer = nlohmann::json::parse(first);
    EXPECT_TRUE(answer["ok"].get<bool>()) << first;
    EXPECT_EQ(answer["levels"], 3);
    EXPECT_EQ(answer["level"], 4);
    const auto prefs = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(out), {}));
    EXPECT_EQ(prefs["CurrentLevel"], 4);
    EXPECT_EQ(prefs["Unlock_"], 3) << "a photograph per level";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fs::exists(data / ("CaptureImage/CameraScreenShot" + std::to_string(i) + ".png")));

    // Level 4's story (story 3) is pre-loaded on the way: nothing may go wrong anywhere.
    std::ifstream log(data / "wardrobe-tales.log");
    ASSERT_TRUE(log.is_open());
    std::vector<std::string> problems;
    for (std::string line; std::getline(log, line);) {
        if (line.find("TW Error") != std::string::npos || line.find("[error]") != std::string::npos)
            problems.push_back(line);
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
    for (const auto& p : answer["problems"]) ADD_FAILURE() << p.get<std::string>();
}

// Every level of the level table from a fresh profile, played like a player: each story reaches
// its story-complete reward and its diary page and leaves a photograph; then level 12 wraps round
// to the first story and plays it again.
TEST(AutoplayTest, EveryStoryOfTheLevelTablePlaysThroughAndLevelTwelvePlaysTheFirstStoryAgain) {
    namespace fs = std::filesystem;
    constexpr int kLevels = static_cast<int>(GameManager::ListLevel.size());
    GameHarness h;
    eng::Log::Capture log;
    auto answer = h.Command(fmt::format("autoplay {}", kLevels));
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["level"], kLevels + 1);
    EXPECT_EQ(UserData::CurrentLevel(), kLevels + 1);
    EXPECT_EQ(UserData::Coin(), 100 * kLevels) << "the story-complete reward of every level";
    for (const auto& p : answer["problems"]) ADD_FAILURE() << p.get<std::string>();

    // The diary has turned to level 12: the first story again.
    const GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->NextStory(), nullptr);
    EXPECT_EQ(game->NextStory()->gameObject()->name(), "Story1(Clone)");

    answer = h.Command("autoplay 1");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(UserData::CurrentLevel(), kLevels + 2);
    for (const auto& p : answer["problems"]) ADD_FAILURE() << p.get<std::string>();

    const fs::path data = *h.app().options().dataDir;
    for (int level = 1; level <= kLevels + 1; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_TRUE(log.Contains(fmt::format("Analytics event: win_level_{}", level))) << "no story-complete";
        EXPECT_TRUE(fs::exists(data / fmt::format("CaptureImage/CameraScreenShot{}.png", level - 1)));
    }
    EXPECT_EQ(log.Count("Init Diary"), static_cast<std::size_t>(kLevels + 1)) << "a diary page per level";
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_FALSE(line.level == eng::LogLevel::Error || line.text.find("TW Error") != std::string::npos ||
                     line.text.find("missing") != std::string::npos)
            << line.text;
    }
}

// A level whose story cannot be played: the run answers as soon as the game says so, with its
// reason, and the profile stays as it was.
TEST(AutoplayTest, ALevelWhoseStoryCannotBePlayedAnswersAtOnceWithTheReason) {
    namespace fs = std::filesystem;
    wt_test::TempFolder root = testsupport::LinkedContentCopy({"Stories/Story2.json"});
    std::ofstream(root / "Stories/Story2.json") << R"({"name": "Story2", )";
    {
        GameHarness::Options o;
        o.contentDir = root.path().string();
        GameHarness h(o);
        h.PrepareProfile({{"CurrentLevel", 2}, {"Coin", 40}});
        ASSERT_TRUE(h.Boot());
        ASSERT_TRUE(h.StepUntil(
            [] {
                const GameManager* gm = GameManager::Instance();
                const UIManager* ui = UIManager::Instance();
                return gm && gm->IsHome() && !gm->IsLoading && ui && !ui->IsShowSplash();
            },
            30));
        const auto before = h.Command("prefs")["prefs"];
        const double start = h.engine().time().time;
        const auto answer = h.Command("autoplay 1");
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
        const std::string error = answer.value("error", "");
        EXPECT_TRUE(error.starts_with("autoplay stopped at level 2 (")) << error;
        EXPECT_TRUE(error.ends_with("): TW Error: the story of level 2 cannot be played; back to the home screen"))
            << error;
        EXPECT_LT(h.engine().time().time - start, 30.0) << "one try, not the level's budget";
        const auto after = h.Command("prefs")["prefs"];
        for (const auto& [key, value] : before.items()) EXPECT_EQ(after.value(key, nlohmann::json()), value) << key;
    }
    testsupport::ReleaseContentFolder();
}

// The driver command answers its usage for a bad count, before it plays anything.
TEST(AutoplayTest, TheDriverCommandAnswersItsUsageForABadCount) {
    GameHarness h;
    for (const char* bad : {"autoplay", "autoplay 0", "autoplay x", "autoplay 1 2"}) {
        const auto answer = h.Command(bad);
        EXPECT_FALSE(answer["ok"].get<bool>()) << bad;
        EXPECT_EQ(answer["error"], "usage: autoplay LEVELS (1 to 1000) | autoplay event") << bad;
    }
}

}  // namespace
