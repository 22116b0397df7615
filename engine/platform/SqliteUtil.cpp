#include "engine/platform/SqliteUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <fcntl.h>
#include <fmt/format.h>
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
        // A failed attempt can leave a handle open, so it is released before the file is renamed
        // under it.
        close();
        std::string movedTo;
        if (FileUtil::MoveAsideCorrupt(path, std::string(label), movedTo)) {
            Log::Error("{}: {} is corrupt ({}); moved it aside as {} and started a fresh store", label, path.string(),
                       why, movedTo);
            // This second result is final: if it is Corrupt again, nothing more is moved and the
            // caller gets false with the new reason.
            result = tryOpen(why);
        } else {
            Log::Error("{}: {} is corrupt ({}) and could not be moved aside; leaving it untouched", label,
                       path.string(), why);
            result = OpenResult::Failed;
        }
    }
    return result == OpenResult::Ok;
}

SqliteUtil::OpenResult SqliteUtil::Fail(sqlite3* db, int rc, std::string_view step, std::string& why) {
    // Without a handle there is no connection to ask for its message, so the generic text for the
    // code is used.
    why = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
}

SqliteUtil::OpenResult SqliteUtil::OpenAndCheck(const std::string& target, sqlite3*& db, const char* checkPragma,
                                                std::string& why) {
    const bool onDisk = target != ":memory:";
    // Checked before SQLite sees the file: it deletes a log it finds beside a file too short to
    // be a database, and a damaged store must be moved aside as it was found.
    if (onDisk && !HasDatabaseHeader(target)) {
        why = "not an SQLite database";
        return OpenResult::Corrupt;
    }
    int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually sets db even when opening fails, so the caller still has a handle to close
    // after this return.
    if (rc != SQLITE_OK) return Fail(db, rc, "open", why);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Nothing is written until the file is known to be sound.
    if (onDisk) {
        std::string answer;
        rc = QueryText(db, checkPragma, answer);
        if (rc != SQLITE_OK) {
            // A plain error here is SQLite finding no sense in the file itself (a schema format
            // it does not know, say): damage, like a failed check, not a fault of the machine.
            const OpenResult failed = Fail(db, rc, "integrity check", why);
            return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt : failed;
        }
        if (answer != "ok") {
            why = "integrity check: " + OneLine(answer);
            return OpenResult::Corrupt;
        }
    }
    return OpenResult::Ok;
}

bool SqliteUtil::IsCorruption(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteUtil::ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Asked for after the text, so the count matches the UTF-8 form just fetched. Using it keeps
    // zero bytes inside the value; an SQL NULL becomes an empty string.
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
        // A query without rows counts as success and leaves out empty.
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
    // A text of 250 bytes comes out as 203: the first 200 and the dots.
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
    // An empty file, or one that cannot be read, passes here and is left to SQLite. A file of 10
    // bytes fails because the header needs all 16.
    return n <= 0 || (n == ssize_t{sizeof head} && std::memcmp(head, kMagic, sizeof head) == 0);
}

}  // namespace eng
