#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Small pieces the SQLite-backed stores share.
class SqliteUtil {
public:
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
