#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Small pieces the SQLite-backed stores share.
class SqliteUtil {
public:
    enum class OpenResult { Ok, Corrupt, Failed };
    // Opens the store file at `path` with `tryOpen`; a corrupt file is moved aside (named after
    // `label`, logged) and a fresh one opened. `close` undoes a half-open attempt. True when the
    // file is open; otherwise `why` says what went wrong.
    static bool OpenFileMovingCorruptAside(const std::filesystem::path& path, std::string_view label,
                                           const std::function<OpenResult(std::string& why)>& tryOpen,
                                           const std::function<void()>& close, std::string& why);
    // The first steps of opening a store at `target` (":memory:" for one in memory): a file on
    // disk must look like a database before SQLite sees it, then it is opened with extended
    // result codes and a busy timeout, and on disk `checkPragma` ("PRAGMA quick_check", ...) must
    // answer "ok". Corrupt when the file is damaged; `why` says what went wrong.
    static OpenResult OpenAndCheck(const std::string& target, sqlite3*& db, const char* checkPragma, std::string& why);
    // `why` = "step: SQLite's message"; Corrupt when `rc` means damage, else Failed.
    static OpenResult Fail(sqlite3* db, int rc, std::string_view step, std::string& why);
    // A result code that means the file is damaged or not a database.
    static bool IsCorruption(int rc);
    static std::string ColumnText(sqlite3_stmt* stmt, int column);
    // First column of the first row (empty if there is none); the SQLite result code.
    static int QueryText(sqlite3* db, const char* sql, std::string& out);
    // SQLite's integrity report runs over many lines; the log wants one, not too long.
    static std::string OneLine(std::string text);
    // A missing or empty file is a new store; anything else must start like an SQLite database.
    static bool HasDatabaseHeader(const std::string& path);
};

}  // namespace eng
