// The battle counters stop at their limit instead of wrapping round.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/UserData.h"
#include "tests/support/GameHarness.h"

#include <climits>
#include <map>
#include <string>

namespace {

TEST(BattleCountersTest, ABattleAtTheCountersLimitHoldsThemThere) {
    GameHarness game;
    // Back from a battle, with both counters at the top of their range.
    game.PrepareProfile(std::map<std::string, GameHarness::PrefValue>{{"CurrentLevel", 2},
                                                                      {"IsFirstOpen", 1},
                                                                      {"LastScene", 2},
                                                                      {"BattleCount", INT_MAX},
                                                                      {"BattleConsecutive", INT_MAX}});
    eng::Log::Capture log;
    const auto answer = game.Command("battle 1");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(UserData::BattleCount(), INT_MAX);
    EXPECT_EQ(UserData::BattleConsecutive(), INT_MAX);
    EXPECT_TRUE(log.ContainsPart("TW Error: battle count 2147483647 + 1 passes the limit; held at 2147483647"));
    EXPECT_TRUE(log.ContainsPart("TW Error: battle run 2147483647 + 1 passes the limit; held at 2147483647"));
}

}  // namespace
