/*
 * Checks CommandLine::Parse from both sides: one long argument list whose fields are read back,
 * and a table of bad lists with the exact message each must give. The result tests false on a
 * refusal, and the reason is then in the error argument.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ParsesEveryFlag) {
    std::string error;
    auto c = CommandLine::Parse(
        {"--headless", "--frames", "120",           "--fixed-dt", "0.05",         "--seed",   "7",
         "--data-dir", "/tmp/d",   "--content-dir", "/tmp/c",     "--dump-prefs", "--window", "720x1280",
         "--lang",     "vi",       "--scene",       "Demo",       "--record",     "r.jsonl",  "--screenshot",
         "s.png",      "--driver", "--dump-events"},
        error);
    // Stops the test on a refusal, because the lines below dereference c.
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 120);
    EXPECT_DOUBLE_EQ(*c->fixedDt, 0.05);
    EXPECT_EQ(c->seed, 7u);
    // The number alone cannot show that --seed was passed, so the flag is checked too.
    EXPECT_TRUE(c->seedGiven);
    EXPECT_EQ(*c->dataDir, "/tmp/d");
    EXPECT_EQ(*c->contentDir, "/tmp/c");
    EXPECT_TRUE(c->dumpPrefs);
    EXPECT_EQ(c->windowWidth, 720);
    EXPECT_EQ(c->windowHeight, 1280);
    EXPECT_EQ(*c->lang, "vi");
    EXPECT_EQ(*c->scene, "Demo");
    EXPECT_EQ(*c->record, "r.jsonl");
    EXPECT_EQ(*c->screenshot, "s.png");
    EXPECT_TRUE(c->driver);
    EXPECT_TRUE(c->dumpEvents);
}

TEST(CommandLineTest, RejectsBadArguments) {
    // The refusals cover a missing value, a text that is no number, a value out of range and two
    // flags that clash. "0.1x" starts with a valid number but is still refused, so the whole text
    // has to read as one.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a count of frames (got 'ten')"},
        {{"--frames", "-3"}, "--frames takes a count of frames (got '-3')"},
        {{"--fixed-dt", "0"}, "--fixed-dt takes seconds per frame, more than 0 and at most 1 (got '0')"},
        {{"--fixed-dt", "0.1x"}, "--fixed-dt takes seconds per frame, more than 0 and at most 1 (got '0.1x')"},
        {{"--seed", "-1"}, "--seed takes a whole number (got '-1')"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--window", "540"}, "--window takes WIDTHxHEIGHT, each 64 to 8192 (got '540')"},
        {{"--window", "10x10"}, "--window takes WIDTHxHEIGHT, each 64 to 8192 (got '10x10')"},
        {{"--record", "a", "--replay", "a"}, "--record and --replay cannot name the same file"},
        {{"--lang"}, "--lang needs a value"},
    };
    for (const auto& tc : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(tc.args, error));
        EXPECT_EQ(error, tc.error);
    }
}

}  // namespace
