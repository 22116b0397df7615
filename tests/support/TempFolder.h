#pragma once

#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace wt_test {

// A fresh folder from mkdtemp in the system's temporary folder ("wt-<tag>-XXXXXX"), removed with
// everything in it at the end of the scope.
class TempFolder {
public:
    explicit TempFolder(std::string_view tag = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("wt-" + std::string(tag) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

    // Writes `bytes` to `relative` inside, folders made as needed; the file's path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const {
        EXPECT_TRUE(eng::FileUtil::WriteFileAtomic(path_ / relative, bytes)) << relative;
        return path_ / relative;
    }

    // File names directly inside dir, sorted.
    static std::vector<std::string> List(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace wt_test
