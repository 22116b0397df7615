#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Loads every .json file under a content root with the real loaders: prefabs (built once,
// unwoken), data records, scenes and the scene list. Files under data/ are plain data read by
// code and are only checked for JSON syntax. Register every module's types first.
class ContentValidator {
public:
    struct Report {
        std::size_t files = 0;
        std::vector<std::string> failedFiles;  // content paths, with extension
        std::vector<std::string> errors;       // each names its file and JSON path
        bool ok() const { return failedFiles.empty(); }
    };

    // Points Resources at root for the run and starts from an empty cache; uses the current
    // engine, or a private one when none is running.
    static Report Run(const std::filesystem::path& root);

    // Checks one file (`rel`, with its extension, under the root Resources reads from); every
    // error goes to the log. What it builds is destroyed again, but the loaded assets stay cached.
    static void CheckFile(const std::filesystem::path& root, const std::string& rel);
};

}  // namespace eng
