#pragma once

#include "engine/platform/SqliteUtil.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Int and string preferences in SQLite. Every write is committed before it returns; reads come
// from an in-memory mirror that changes only when a commit succeeds. A file that is not a
// readable store is moved aside as <name>.corrupt-<unix time> and a fresh store started; a file
// that cannot be opened for writing is read read-only: the profile is there, writes change the
// mirror only and are saved as soon as a later write finds the file writable again (logged
// once). A file that cannot be read at all leaves the store in memory for the session.
// Main thread only.
class PreferenceStore {
public:
    enum class Kind { Int, String };
    using Value = std::variant<int, std::string>;

    struct Entry {
        std::string key;
        Value value;
        Kind kind() const { return value.index() == 0 ? Kind::Int : Kind::String; }
        bool operator==(const Entry&) const = default;
    };

    // prefs.db in the data folder.
    PreferenceStore();
    explicit PreferenceStore(std::filesystem::path dbPath);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return path_; }
    // False when the file could not be opened and nothing written this session will be kept.
    bool IsPersistent() const { return persistent_; }
    // The profile was read but cannot be written now: progress of this session is not saved yet.
    bool IsReadOnly() const { return readOnly_; }

    bool HasKey(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    // A missing key, or one holding the other kind, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each returns false (and logs) when the commit failed; the store then reads as before.
    // Setting a key that holds the other kind replaces it.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Sorted by key (byte order).
    std::vector<std::string> Keys() const;
    std::vector<Entry> Entries() const;
    // {key: value}, ints as numbers, strings as strings, keys sorted. Dump it with
    // error_handler_t::replace (or use DumpJson): keys and values are not checked for UTF-8.
    nlohmann::ordered_json ToJson() const;
    std::string DumpJson(int indent = -1) const;

    // SQLite's integrity check on the open database.
    bool CheckIntegrity() const;

private:
    using OpenResult = SqliteUtil::OpenResult;

    void Open();
    OpenResult TryOpen(const std::string& target, std::string& why);
    bool TryOpenReadOnly(std::string& why);
    // Reads every row of `select` into the mirror; the SQLite result code of the last step.
    int ReadRows(sqlite3_stmt* select);
    // While read-only: the write is kept in the mirror; true when the file took it after all.
    bool HoldUnsaved(std::string_view key);
    void Close();
    bool Commit(sqlite3_stmt* stmt, int bindResult, std::string_view what, std::optional<std::string_view> key);

    std::filesystem::path path_;
    bool persistent_ = false;
    bool readOnly_ = false;
    std::vector<std::string> unsaved_;  // keys changed while read-only
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::map<std::string, Value, std::less<>> mirror_;
};

}  // namespace eng
