#pragma once

#include "engine/platform/FileUtil.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace wt_test {

// A fresh folder from mkdtemp in the system's temporary folder ("wt-<tag>-XXXXXX"), removed with
// everything in it when its owner goes; moving it hands the folder on. It needs no test framework,
// so the benchmarks use it too: a folder that cannot be made or written to throws, which a test
// reports as its failure.
class TempFolder {
public:
    explicit TempFolder(std::string_view tag = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("wt-" + std::string(tag) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TempFolder() { Remove(); }
    TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TempFolder& operator=(TempFolder&& other) noexcept {
        if (this != &other) {
            Remove();
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

    // Writes `bytes` to `relative` inside, folders made as needed; the file's path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const {
        if (!eng::FileUtil::WriteFileAtomic(path_ / relative, bytes))
            throw std::runtime_error("cannot write " + (path_ / relative).string());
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
    void Remove() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    std::filesystem::path path_;
};

}  // namespace wt_test
