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

    // Writes bytes as a new file in `dir` named `stem` + `extension`, or `stem (2)` + extension
    // and so on when that name is taken: through a temporary file that is linked to its name only
    // once complete, so nothing existing is ever replaced and no half-written file ever appears
    // under the name. The folder is made if missing. The new file's path, or nothing with the
    // reason (the system's words) in `error`; nothing is left behind on failure.
    static std::optional<std::filesystem::path> WriteNewFileAtomic(const std::filesystem::path& dir,
                                                                   std::string_view stem, std::string_view extension,
                                                                   std::string_view bytes, std::string& error);

    // Removes the temporary files WriteFileAtomic left under dir (and its folders) when its
    // process was killed mid-write; those of a process still running are left alone. Logs once
    // and returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& dir);

    // The whole file, or nullopt if it cannot be read. A missing file is not logged.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);

    // Moves a database file and its journal side files (-wal, -shm, -journal) aside as
    // "<file>.corrupt-<unix time>" (or "-<n>" after it when that name is taken), never replacing
    // anything. Logs with `logPrefix` on failure. The new base name goes to movedTo.
    static bool MoveAsideCorrupt(const std::filesystem::path& file, std::string_view logPrefix, std::string& movedTo);
};

}  // namespace eng
