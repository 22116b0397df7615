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

    // Moves a database file and its journal side files (-wal, -shm, -journal) aside as
    // "<file>.corrupt-<unix time>" (or "-<n>" after it when that name is taken), never replacing
    // anything. Logs with `logPrefix` on failure. The new base name goes to movedTo.
    static bool MoveAsideCorrupt(const std::filesystem::path& file, std::string_view logPrefix, std::string& movedTo);
};

}  // namespace eng
