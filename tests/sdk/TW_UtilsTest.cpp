/*
 * Checks the SDK's small helpers: how a message is prefixed and given a log level, and how
 * integers and strings turn into booleans, with near-miss inputs that must read as false.
 */
#include "sdk/TW_Utils.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace TallowindSDK {
namespace {

TEST(TW_UtilsTest, LogPrefixesTheMessageAndPicksTheLevelByType) {
    struct Case {
        LogType type;
        eng::LogLevel level;
    };
    const Case cases[] = {
        {LogType::Warning, eng::LogLevel::Warning}, {LogType::Log, eng::LogLevel::Info},
        {LogType::Error, eng::LogLevel::Error},     {LogType::Assert, eng::LogLevel::Error},
        {LogType::Exception, eng::LogLevel::Error},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps earlier messages out, so exactly one line is expected and
        // index 0 is the message under test.
        eng::Log::Capture capture;
        TW_Utils::Log("Fetching data...", c.type);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, "====> Tallowind SDK: Fetching data...");
        EXPECT_EQ(capture.lines()[0].level, c.level) << static_cast<int>(c.type);
    }
}

TEST(TW_UtilsTest, OnlyOneAndTrueInAnyCaseReadAsTrue) {
    EXPECT_TRUE(TW_Utils::IntToBool(1));
    // Non-zero is not enough: 2, -1 and 11 read as false, unlike a plain C++ conversion.
    for (int v : {0, 2, -1, 11}) EXPECT_FALSE(TW_Utils::IntToBool(v)) << v;
    EXPECT_EQ(TW_Utils::BoolToInt(true), 1);
    EXPECT_EQ(TW_Utils::BoolToInt(false), 0);
    for (const char* s : {"true", "TRUE", "True", "tRuE"}) EXPECT_TRUE(TW_Utils::StringToBool(s)) << s;
    for (const char* s : {"", "false", "1", "yes", " true", "true ", "truee", "tru"}) {
        EXPECT_FALSE(TW_Utils::StringToBool(s)) << '"' << s << '"';
    }
}

}  // namespace
}  // namespace TallowindSDK
