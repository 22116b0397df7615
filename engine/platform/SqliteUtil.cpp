#include "engine/platform/SqliteUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace eng {

bool SqliteUtil::OpenFileMovingCorruptAside(const std::filesystem::path& path, std::string_view label,
                                            const std::function<OpenResult(std::string& why)>& tryOpen,
                                            const std::function<void()>& close, std::string& why) {
    if (path.empty()) {
        why = "no path";
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    OpenResult result = tryOpen(why);
    if (result == OpenResult::Corrupt) {
        close();
        std::string movedTo;
        if (FileUtil::MoveAsideCorrupt(path, std::string(label), movedTo)) {
            Log::Error("{}: {} is corrupt ({}); moved it aside as {} and started a fresh store", label, path.string(),
                       why, movedTo);
            result = tryOpen(why);
        } else {
            Log::Error("{}: {} is corrupt ({}) and could not be moved aside; leaving it untouched", label,
                       path.string(), why);
            result = OpenResult::Failed;
        }
    }
    return result == OpenResult::Ok;
}

bool SqliteUtil::IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteUtil::ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int n = sqlite3_column_bytes(stmt, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

int SqliteUtil::QueryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) out = ColumnText(stmt, 0);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string SqliteUtil::OneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

bool SqliteUtil::HasDatabaseHeader(const std::string& path) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // missing, or for SQLite to report
    char head[sizeof kMagic];
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n <= 0 || (n == ssize_t{sizeof head} && std::memcmp(head, kMagic, sizeof head) == 0);
}

}  // namespace eng
