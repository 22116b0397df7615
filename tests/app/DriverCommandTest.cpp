/*
 * Checks how DriverCommand::Parse turns one line of text into a variant: a filled-in command, or a
 * string when the line is refused. Where a test calls std::get directly, a refusal throws and
 * fails it.
 */
#include "app/DriverCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using Verb = DriverCommand::Verb;

TEST(DriverCommandTest, SplitsLinesIntoCheckedCommands) {
    const DriverCommand step = std::get<DriverCommand>(DriverCommand::Parse("step 1e-1"));
    EXPECT_EQ(step.verb, Verb::Step);
    EXPECT_DOUBLE_EQ(step.seconds, 0.1);

    // A leading tab, doubled spaces, a trailing space and an explicit plus sign are all accepted.
    const DriverCommand tap = std::get<DriverCommand>(DriverCommand::Parse("\ttap  -3.5 +12 "));
    EXPECT_EQ(tap.verb, Verb::Tap);
    EXPECT_FLOAT_EQ(tap.x, -3.5f);
    EXPECT_FLOAT_EQ(tap.y, 12.0f);

    // The target runs to the end of the line, so a path with a space stays whole.
    const DriverCommand battle = std::get<DriverCommand>(DriverCommand::Parse("battle 2 /tmp/my shots"));
    EXPECT_EQ(battle.count, 2);
    EXPECT_EQ(battle.target, "/tmp/my shots");
    EXPECT_FALSE(battle.stay);
    // Here "stay" right after the count sets the flag and is left out of the target.
    const DriverCommand stay = std::get<DriverCommand>(DriverCommand::Parse("battle 1 stay  shots"));
    EXPECT_TRUE(stay.stay);
    EXPECT_EQ(stay.target, "shots");

    struct SetPrefCase {
        const char* line;
        const char* key;
        const char* value;
        std::optional<int> number;
    };
    // The value keeps its text as typed, trailing space included, while number is set only when
    // all of it reads as a decimal int: "+25" gives 25, "0x10" gives none.
    const SetPrefCase prefs[] = {
        {"set-pref Coin -2147483648", "Coin", "-2147483648", -2147483648},
        {"set-pref greeting Xin  chào ", "greeting", "Xin  chào ", std::nullopt},
        {"set-pref Coin +25", "Coin", "+25", 25},
        {"set-pref Coin 0x10", "Coin", "0x10", std::nullopt},
        // Only spaces and tabs part words: the key and the value agree on where words are.
        {"set-pref key\va b", "key\va", "b", std::nullopt},
        {"set-pref k \fx", "k", "\fx", std::nullopt},
    };
    for (const SetPrefCase& c : prefs) {
        SCOPED_TRACE(c.line);
        const auto parsed = DriverCommand::Parse(c.line);
        ASSERT_TRUE(std::holds_alternative<DriverCommand>(parsed)) << std::get<std::string>(parsed);
        const DriverCommand& cmd = std::get<DriverCommand>(parsed);
        EXPECT_EQ(cmd.verb, Verb::SetPref);
        EXPECT_EQ(cmd.path, c.key);
        EXPECT_EQ(cmd.value, c.value);
        EXPECT_EQ(cmd.number, c.number);
    }
}

TEST(DriverCommandTest, RefusesNumbersOutOfTheirRange) {
    // 1e39 is beyond the largest float, about 3.4e38, and "1,5" has a comma where a point is
    // needed. Empty and blank lines are refused as well.
    const char* lines[] = {"step 3600.5", "tap 1e39 0", "tap nan 0", "autoplay 0", "autoplay 1001",
                           "battle -1",   "log -1",     "step 1,5",  "",           "   \t "};
    for (const char* line : lines) {
        EXPECT_TRUE(std::holds_alternative<std::string>(DriverCommand::Parse(line))) << line;
    }
}

}  // namespace
