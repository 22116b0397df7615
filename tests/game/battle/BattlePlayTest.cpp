// Battles played on the real content through the player's input path, as the driver's `battle`
// command plays them: the home screen's battle button, the draw, a side, the book, makeup, the
// reveal, the reward and the two ways out.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/AnimateText.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "tests/game/battle/BattleProfile.h"
#include "tests/sdk/services/ServiceTestSupport.h"
#include "tests/support/GameHarness.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;
namespace fs = std::filesystem;

using battle_test::kPastLevelOne;

std::map<std::string, int> EventCounts(GameHarness& game) {
    std::map<std::string, int> counts;
    const ojson answer = game.Command("events");
    for (const auto& e : answer["events"]) ++counts[e["name"].get<std::string>()];
    return counts;
}

int Wins(const ojson& battles) {
    int wins = 0;
    for (const auto& b : battles) wins += b["rank"] == 1 ? 1 : 0;
    return wins;
}

// Distinct colours of a picture, sampled on a grid: a blank or flat screen has a handful.
std::size_t Colours(const fs::path& file) {
    const std::optional<eng::PixelImage> image = eng::PixelImage::LoadPNG(file);
    if (!image) return 0;
    std::set<std::uint32_t> colours;
    const std::uint8_t* px = image->data();
    for (int y = 0; y < image->height(); y += 8) {
        for (int x = 0; x < image->width(); x += 8) {
            const std::uint8_t* p = px + y * image->pitch() + x * 4;
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    }
    return colours.size();
}

TEST(BattlePlayTest, FiveBattlesPastLevelOneFollowTheDrawTheCountersAndTheRewards) {
    GameHarness game;
    game.PrepareProfile(kPastLevelOne);
    const ojson answer = game.Command("battle 5 " + game.dataDir().string());
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    for (const auto& p : answer["problems"]) ADD_FAILURE() << p.get<std::string>();
    const ojson& battles = answer["battles"];
    ASSERT_EQ(battles.size(), 5u);

    const std::vector<std::vector<std::string>> fixed{{"3", "1"}, {"0", "5"}, {"2", "7"}};
    for (std::size_t i = 0; i < battles.size(); ++i) {
        SCOPED_TRACE("battle " + std::to_string(i + 1));
        const ojson& b = battles[i];
        EXPECT_NE(b["themes"][0], b["themes"][1]);
        if (i < fixed.size()) {
            EXPECT_EQ(b["themes"], ojson(fixed[i]));
            // The last doll template waits for the fourth battle.
            for (const auto& t : b["templates"]) EXPECT_LT(t.get<int>(), 3);
        }
        // The driver picks left, right, left...: the player's doll battles on the left anyway.
        EXPECT_EQ(b["picked"], static_cast<int>(i % 2));
        ASSERT_EQ(b["sides"].size(), 2u);
        EXPECT_LT(b["sides"][0].get<float>(), 0.0f);
        EXPECT_GT(b["sides"][1].get<float>(), 0.0f);
        for (const auto& s : b["bot"]) EXPECT_GE(s.get<int>(), 7);
        for (const auto& s : b["player"]) EXPECT_LE(s.get<int>(), 10);
        // The totals count what the boards revealed.
        const int p = b["totals"][0], o = b["totals"][1];
        EXPECT_EQ(b["rank"], p < o ? 2 : (o < p ? 1 : 0));
        EXPECT_TRUE(fs::exists(game.dataDir() / ("battle" + std::to_string(i + 1) + "-split.png")));
        EXPECT_TRUE(fs::exists(game.dataDir() / ("battle" + std::to_string(i + 1) + "-result.png")));
    }
    EXPECT_GT(Colours(game.dataDir() / "battle1-split.png"), 40u) << "the split screen is blank";
    EXPECT_GT(Colours(game.dataDir() / "battle1-result.png"), 40u) << "the result is blank";

    // Back on the home screen, a claimed win is 100 coins and the counter shows it.
    EXPECT_EQ(UserData::Coin(), 100 * Wins(battles));
    const eng::GameObject* counter = eng::GameObject::Find("TextCoin");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->GetComponent<eng::Text>(), nullptr);
    EXPECT_EQ(counter->GetComponent<eng::Text>()->text(), AnimateText::FormatValue(UserData::Coin()));
    EXPECT_EQ(UserData::BattleCount(), 5);
    // Ten lines were spoken: the set counter went round once.
    EXPECT_EQ(UserData::CurrentDialogSet(), 1);
    ASSERT_NE(GameController::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->IsHome());

    const auto events = EventCounts(game);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string picked = battles[n - 1]["themes"][battles[n - 1]["picked"].get<int>()];
        EXPECT_EQ(
            events.count("Setup_battle_" + std::to_string(n)) ? events.at("Setup_battle_" + std::to_string(n)) : 0, 1);
        const std::string start = "Start_battle_" + std::to_string(n) + "_" + picked;
        const std::string finish = "Finish_battle_" + std::to_string(n) + "_" + picked;
        EXPECT_EQ(events.count(start) ? events.at(start) : 0, 1) << start;
        EXPECT_EQ(events.count(finish) ? events.at(finish) : 0, 1) << finish;
    }
    EXPECT_EQ(events.count("Favor_battle") ? events.at("Favor_battle") : 0, 1);

    // The sixth battle is not tracked, and the streak event stays sent once.
    const ojson sixth = game.Command("battle 1");
    ASSERT_TRUE(sixth["ok"].get<bool>()) << sixth.dump();
    const auto later = EventCounts(game);
    for (const auto& [name, n] : later) {
        EXPECT_EQ(name.find("_battle_6"), std::string::npos) << name;
    }
    EXPECT_EQ(later.at("Favor_battle"), 1);
}

// The real content less one theme record and one battle line, linked into a folder of its own.
fs::path ContentWithout(const fs::path& root, const std::set<std::string>& missing) {
    const fs::path source = WT_TEST_CONTENT_DIR;
    const fs::path content = root / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name != "ThemeData" && name != "BattleDialog") {
            fs::create_directory_symlink(entry.path(), content / name);
            continue;
        }
        fs::create_directories(content / name);
        for (const auto& file : fs::directory_iterator(entry.path())) {
            const std::string relative = name + "/" + file.path().filename().string();
            if (!missing.count(relative)) fs::create_symlink(file.path(), content / relative);
        }
    }
    return content;
}

TEST(BattlePlayTest, AMissingThemeAndAMissingLineAreLoggedOnceAndTheBattleGoesOn) {
    services_test::TempDir dir;
    GameHarness::Options options;
    options.contentDir = ContentWithout(dir.path(), {"ThemeData/1.json", "BattleDialog/Player2.json"}).string();
    GameHarness game(options);
    auto profile = kPastLevelOne;
    profile["Coin"] = 40;
    game.PrepareProfile(profile);
    const ojson answer = game.Command("battle 1");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    // The first battle draws themes 3 and 1; 1 is gone and another theme stands in.
    const ojson& themes = answer["battles"][0]["themes"];
    EXPECT_EQ(themes[0], "3");
    EXPECT_NE(themes[1], "1");
    EXPECT_NE(themes[1], "3");
    std::map<std::string, int> problems;
    for (const auto& p : answer["problems"]) ++problems[p.get<std::string>()];
    int replaced = 0, skipped = 0;
    for (const auto& [line, n] : problems) {
        EXPECT_TRUE(line.find("ThemeData/1") != std::string::npos || line.find("theme 1 ") != std::string::npos ||
                    line.find("BattleDialog/Player2") != std::string::npos)
            << "unexpected: " << line;
        if (line.starts_with("TW Error: theme 1 cannot be loaded; the battle uses theme")) replaced += n;
        if (line == "TW Error: battle line BattleDialog/Player2 is missing; it is skipped") skipped += n;
    }
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(skipped, 1);
    // The opponent spoke set 1, the player's set 2 was skipped: the counter still moved on.
    EXPECT_EQ(UserData::CurrentDialogSet(), 3);
    EXPECT_EQ(UserData::Coin(), 40 + 100 * Wins(answer["battles"]));
    EXPECT_TRUE(GameManager::Instance() && GameManager::Instance()->IsHome());
}

// The classic frame with its alternating reveal, then the new frame with the side-by-side one,
// each chosen by "is_new_battle" from the local services server.
class BattleFrameTest : public ::testing::TestWithParam<bool> {};

TEST_P(BattleFrameTest, AWholeBattleRunsInTheServedFrame) {
    const bool isNew = GetParam();
    services_test::TempDir dir;
    ojson values = ojson::parse(std::ifstream(fs::path(WT_TEST_CONTENT_DIR) / "data/RemoteConfig/published.json"));
    values["is_new_battle"] = isNew;
    const fs::path config = dir.path() / "values.json";
    std::ofstream(config) << values.dump();
    services_test::DevServicesProcess server(WT_DEV_SERVICES_BINARY, {"--config", config.string()});
    ASSERT_EQ(server.ReadyLine().rfind("listening on http://127.0.0.1:", 0), 0u) << server.ReadyLine();

    GameHarness::Options options;
    options.remoteConfig = server.Url("/config");
    GameHarness game(options);
    game.PrepareProfile(kPastLevelOne);
    ASSERT_TRUE(game.Boot());
    // The fetch runs on a worker: give it real time to arrive.
    for (int i = 0; i < 400 && eng::Prefs::GetInt("is_new_battle", -1) != (isNew ? 1 : 0); ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(eng::Prefs::GetInt("is_new_battle", -1), isNew ? 1 : 0);

    const ojson answer = game.Command("battle 2");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    for (const auto& p : answer["problems"]) ADD_FAILURE() << p.get<std::string>();
    // The new frame reveals two scores a side on its four boards, the classic one three.
    for (const auto& b : answer["battles"]) {
        const int p = b["totals"][0], o = b["totals"][1];
        const ojson& player = b["player"];
        const ojson& bot = b["bot"];
        const int shown = isNew ? 2 : 3;
        int ps = 0, bs = 0;
        for (int k = 0; k < shown; ++k) {
            ps += player[k].get<int>();
            bs += bot[k].get<int>();
        }
        EXPECT_EQ(p, ps);
        EXPECT_EQ(o, bs);
    }
    EXPECT_EQ(UserData::Coin(), 100 * Wins(answer["battles"]));
}

INSTANTIATE_TEST_SUITE_P(Frames, BattleFrameTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("New") : std::string("Classic"); });

}  // namespace
