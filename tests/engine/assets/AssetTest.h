#pragma once

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/assets/AssetTestTypes.h"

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
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wt-assets-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, std::string_view text) const {
        ASSERT_TRUE(FileUtil::WriteFileAtomic(path_ / relative, text)) << relative;
    }

private:
    std::filesystem::path path_;
};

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
