#pragma once

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace eng::test {

// The fixtures folder, used as a content root.
inline std::filesystem::path FixturesDir() {
    return std::filesystem::path(WT_TEST_CONTENT_DIR) / ".." / "tests" / "engine" / "assets" / "fixtures";
}

// A fresh temporary content root, removed at the end of the scope.
using TempContent = wt_test::TempFolder;

// An engine with a fixed clock, the asset and test types registered, and an empty temporary
// content root.
class AssetTest : public ::testing::Test {
protected:
    AssetTest() {
        RegisterAssetTypes();
        RegisterTestTypes();
        Resources::Clear();
        Resources::SetContentRoot(content_.path());
        Events().clear();
    }
    ~AssetTest() override { Resources::Clear(); }

    void Write(const std::string& relative, std::string_view text) const { content_.Write(relative, text); }
    // Roots that are alive (not destroyed) in the world.
    std::size_t LiveRoots() {
        std::size_t n = 0;
        for (const auto& r : engine_.world().roots()) n += !r->IsDestroyed();
        return n;
    }

    TempContent content_;
    Engine engine_{std::make_unique<FixedStepClock>()};
};

}  // namespace eng::test
