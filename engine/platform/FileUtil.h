#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class FileUtil {
public:
    // Writes bytes to a temporary file beside path, flushes it to disk and renames it over path,
    // so a crash leaves either the old file or the new one. Creates missing parent folders.
    // Returns false (and logs) on failure, leaving the old file in place.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

    // The whole file, or nullopt if it cannot be read. A missing file is not logged.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace eng
