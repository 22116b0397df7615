#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep the test output readable; tests that care about log lines capture them.
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    return RUN_ALL_TESTS();
}
