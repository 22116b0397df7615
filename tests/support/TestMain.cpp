#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep the test output readable; tests that care about log lines capture them.
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    // Nothing a test writes may land in the developer's own profile.
    std::optional<wt_test::TempFolder> home;
    try {
        home.emplace("test-home");
    } catch (const std::runtime_error&) {
        // No temporary folder: the tests still run, on the usual data folder.
    }
    if (home) {
        setenv("XDG_DATA_HOME", home->path().c_str(), 1);
        eng::DataFolder::Init(home->path() / "wardrobe-tales");
    }
    return RUN_ALL_TESTS();
}
