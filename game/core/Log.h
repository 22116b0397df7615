#pragma once

#include <string_view>

// The game's own log lines, beside the engine's eng::Log.
class Log {
public:
    static constexpr std::string_view TEST_LOG_PREFIX = "========>TestLog: ";

    // Written in debug builds only.
    static void TestLog(std::string_view log);
};
