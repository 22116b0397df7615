#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep the test output readable; tests that care about log lines capture them.
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    // Nothing a test writes may land in the developer's own profile.
    std::string home = (std::filesystem::temp_directory_path() / "wt-test-home-XXXXXX").string();
    const bool isolated = mkdtemp(home.data()) != nullptr;
    if (isolated) {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        eng::DataFolder::Init(std::filesystem::path(home) / "wardrobe-tales");
    }
    const int result = RUN_ALL_TESTS();
    if (isolated) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return result;
}
