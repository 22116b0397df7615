/*
 * Keeps int and string preferences in an SQLite table and answers lookups from an in-memory copy,
 * mirror_. Opening tries the file, then a read-only load of it, then an in-memory database.
 * Normally a write reaches the database first and the mirror only after it is committed, so the
 * two agree. In read-only mode the mirror changes at once, the key is noted in unsaved_, and
 * HoldUnsaved tries to reopen the file and write out what is waiting. The prepared statements
 * belong to the open connection, and Close ends them together.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/platform/FileUtil.h"
#include "engine/platform/SqliteUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {
// Resets and unbinds a statement when the scope ends, so bound string_views never outlive it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // A reset makes the statement ready to run again, even after a failed step, but keeps its
    // bindings, hence the second call. The pointer is null when no store is open.
    ~StatementUse() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    const char* data = text.data() ? text.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until StatementUse unbinds it.
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

PreferenceStore::PreferenceStore() : PreferenceStore(DefaultPath()) {}

PreferenceStore::PreferenceStore(fs::path dbPath) : path_(std::move(dbPath)) { Open(); }

PreferenceStore::~PreferenceStore() { Close(); }

fs::path PreferenceStore::DefaultPath() { return DataFolder::Resolve("prefs.db"); }

void PreferenceStore::Open() {
    std::string why;
    if (SqliteUtil::OpenFileMovingCorruptAside(
            path_, "prefs", [this](std::string& w) { return TryOpen(path_.string(), w); }, [this] { Close(); }, why)) {
        persistent_ = true;
        return;
    }
    // Drops whatever the failed attempt left open, since the next one stores its connection in the
    // same db_.
    Close();
    std::string readWhy;
    if (TryOpenReadOnly(readWhy)) {
        readOnly_ = true;
        Log::Error("prefs: {} can only be read ({}); progress cannot be saved until it can be written again",
                   path_.string(), why);
        return;
    }
    Close();
    Log::Error("prefs: cannot open {} ({}); preferences will not be kept after this session", path_.string(), why);
    std::string ignored;
    // The in-memory target skips the write tests and WAL, and starts out empty, so TryOpen creates
    // the table in it.
    if (TryOpen(":memory:", ignored) != OpenResult::Ok) {
        Close();
        Log::Error("prefs: cannot open an in-memory store either ({}); every write will fail", ignored);
    }
}

// Opens target into db_, tests that it can be written, checks or creates the table, loads mirror_
// and prepares the write statements. The order matters: a database that is not ours is turned down
// before its journal mode is changed. The mirror is cleared first, so a caller with values to keep
// must move them out beforehand. After any result but Ok the callers run Close.
PreferenceStore::OpenResult PreferenceStore::TryOpen(const std::string& target, std::string& why) {
    mirror_.clear();
    const bool onDisk = target != ":memory:";
    auto fail = [&](int rc, std::string_view step) { return SqliteUtil::Fail(db_, rc, step, why); };
    if (OpenResult opened = SqliteUtil::OpenAndCheck(target, db_, "PRAGMA integrity_check", why);
        opened != OpenResult::Ok)
        return opened;
    std::string answer;
    int rc = SQLITE_OK;
    if (onDisk) {
        // Takes the write lock and lets it go, changing nothing: a store that can be read but
        // not written is found here, not at the player's first coin.
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // If BEGIN worked and COMMIT did not, the transaction is still open; if none is open,
            // this does nothing that matters.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "cannot write");
        }
        // A page written and rolled back: a file whose header tells SQLite never to write it (a
        // format version past what it writes) is no store of ours, though its folder is writable.
        rc = SqliteUtil::QueryText(db_, "PRAGMA user_version", answer);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}", answer).c_str(), nullptr,
                              nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Recorded before the ROLLBACK below replaces the connection's last error.
            const OpenResult failed = fail(rc, "cannot write");
            // Refused though the file may be written: it is the file's own header that says no.
            const bool fileRefuses = (rc & 0xff) == SQLITE_READONLY && ::access(target.c_str(), W_OK) == 0;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fileRefuses ? OpenResult::Corrupt : failed;
        }
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    rc = SqliteUtil::QueryText(db_, "SELECT count(*) FROM sqlite_schema", answer);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    // No entries in the schema means a new or empty database, which gets its table further down.
    // Anything else must already have a matching prefs table.
    const bool fresh = answer == "0";
    sqlite3_stmt* select = nullptr;
    if (!fresh) {
        // Preparing the query doubles as the schema test: it fails with SQLITE_ERROR if the table
        // or either column is missing.
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
        if (rc != SQLITE_OK) {
            // Some other database, or a prefs table that is not ours.
            OpenResult r = fail(rc, "schema");
            // The low byte is the primary result code. Only SQLITE_ERROR speaks against the
            // schema; other failures keep the result they were given.
            return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt : r;
        }
    }

    // WAL: a commit is one append to the log, so a process killed mid-write leaves at worst a
    // torn tail frame that SQLite drops on the next open; the database file stays whole.
    // synchronous=FULL fsyncs the log on every commit, so a committed value also survives a power
    // cut or OS crash, not just a killed process. Writes are a few per scene; the fsync is cheap.
    if (onDisk) {
        rc = SqliteUtil::QueryText(db_, "PRAGMA journal_mode=WAL", answer);
        if (rc == SQLITE_OK && answer != "wal") Log::Warning("prefs: journal mode is {}, not wal", answer);
    }
    // This setting belongs to the connection and is not stored in the file, so it is made at each
    // open.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && fresh) {
        // The value column has no declared type, so integers and text come back as they were
        // stored; ReadRows relies on that to tell them apart.
        rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;",
                          nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        return fail(rc, "setting up");
    }

    rc = ReadRows(select);
    sqlite3_finalize(select);
    // Anything but SQLITE_DONE means the rows were read only in part, and a partial mirror would
    // pass for missing keys.
    if (rc != SQLITE_DONE) {
        mirror_.clear();
        return fail(rc, "reading");
    }

    const char* upsert =
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    // The chain stops at the first failure with its code in rc. Statements prepared before it are
    // finalized by Close.
    if ((rc = sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &deleteOne_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteAll_, nullptr)) != SQLITE_OK) {
        mirror_.clear();
        return fail(rc, "preparing");
    }
    return OpenResult::Ok;
}

// Copies each usable row into mirror_ and returns the code that ended the loop: SQLITE_DONE when
// all rows were read, otherwise the error.
int PreferenceStore::ReadRows(sqlite3_stmt* select) {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = SqliteUtil::ColumnText(select, 0);
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                // 3000000000 becomes 2147483647, for instance. Only the mirror is clamped; the row
                // keeps its number until the key is written again.
                if (v < INT_MIN || v > INT_MAX) {
                    Log::Warning("prefs: '{}' holds {}, outside the int range; clamped", key, v);
                    v = v < INT_MIN ? INT_MIN : INT_MAX;
                }
                mirror_.emplace(std::move(key), static_cast<int>(v));
                break;
            }
            case SQLITE_TEXT: mirror_.emplace(std::move(key), SqliteUtil::ColumnText(select, 1)); break;
            // Floats, blobs and NULLs count as missing keys, though their rows stay in the table.
            default: Log::Warning("prefs: '{}' holds neither an int nor a string; ignored", key); break;
        }
    }
    return rc;
}

// Loads the mirror through a read-only connection and closes it again. Afterwards db_ and the
// statements are null, and lookups are served from the mirror alone.
bool PreferenceStore::TryOpenReadOnly(std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec) || !SqliteUtil::HasDatabaseHeader(path_.string())) {
        why = "no readable store";
        return false;
    }
    std::string uri = "file:";
    for (char c : path_.string()) {
        // In a URI "?" starts the parameters, "#" a fragment and "%" an escape, so "a#b.db" is
        // written as "a%23b.db".
        if (c == '?' || c == '#' || c == '%')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    // A store in a folder that cannot be written has no lock files: read it as it stands.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        mirror_.clear();
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_open_v2((uri + mode).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
        if (rc == SQLITE_OK) rc = ReadRows(select);
        sqlite3_finalize(select);
        // Copied before Close, which frees the connection that owns the message.
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        // Only a complete read counts; otherwise the next mode starts over with an empty mirror.
        if (rc == SQLITE_DONE) return true;
    }
    mirror_.clear();
    return false;
}

// Called after the mirror already holds the change. Tries to reopen the file for writing and, if
// that works, saves every waiting key; true means all of them were committed. On failure the
// mirror and the list stay as they are for the next write to try again.
bool PreferenceStore::HoldUnsaved(std::string_view key) {
    // A key is listed once however often it changes, because the value to save is looked up in the
    // mirror later.
    if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end()) unsaved_.emplace_back(key);
    // Moved out because TryOpen clears mirror_ and refills it with the older values from the file.
    auto kept = std::move(mirror_);
    Close();
    std::string why;
    if (TryOpen(path_.string(), why) != OpenResult::Ok) {
        Close();
        mirror_ = std::move(kept);
        return false;
    }
    // The session's values replace those just read, so changes made while the file was read-only
    // win.
    mirror_ = std::move(kept);
    // Cleared before the writes below, since Commit sets it again if the file refuses one of them.
    readOnly_ = false;
    persistent_ = true;
    const std::vector<std::string> keys = std::move(unsaved_);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly.
    unsaved_.clear();
    bool all = true;
    for (const std::string& k : keys) {
        auto it = mirror_.find(k);
        // A listed key that the mirror lacks was deleted during the session, so its row must go.
        if (it == mirror_.end()) {
            StatementUse use(deleteOne_);
            // Commit stands first so that an earlier failure does not short-circuit the remaining
            // keys.
            all = Commit(deleteOne_, BindText(deleteOne_, 1, k), "delete", k) && all;
        } else if (const int* i = std::get_if<int>(&it->second)) {
            StatementUse use(upsert_);
            int rc = BindText(upsert_, 1, k);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, *i);
            all = Commit(upsert_, rc, "set", k) && all;
        } else {
            StatementUse use(upsert_);
            int rc = BindText(upsert_, 1, k);
            if (rc == SQLITE_OK) rc = BindText(upsert_, 2, std::get<std::string>(it->second));
            all = Commit(upsert_, rc, "set", k) && all;
        }
    }
    Log::Info("prefs: {} can be written again; {} unsaved values saved", path_.string(), keys.size());
    return all;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. The
// pointers are nulled, so Close may run repeatedly and Commit can tell that there is no store. The
// mirror is left alone.
void PreferenceStore::Close() {
    for (sqlite3_stmt** s : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Runs a bound statement, which commits by itself as no transaction is open. A null statement or a
// failed binding is logged without running anything. If the file cannot be written, the store
// turns read-only, and callers check readOnly_ after a false result to tell this from other
// failures.
bool PreferenceStore::Commit(sqlite3_stmt* stmt, int bindResult, std::string_view what,
                             std::optional<std::string_view> key) {
    std::string reason;
    if (!stmt)
        reason = "no store";
    else if (bindResult != SQLITE_OK)
        reason = sqlite3_errstr(bindResult);
    else if (sqlite3_step(stmt) == SQLITE_DONE)
        return true;
    else {
        reason = sqlite3_errmsg(db_);
        // Extended codes carry the primary one in the low byte: 522, a short read, gives 10,
        // SQLITE_IOERR. Failures outside these four, such as a busy database, leave the mode
        // unchanged.
        const int primary = sqlite3_extended_errcode(db_) & 0xff;
        if (primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
            primary == SQLITE_CANTOPEN) {
            Log::Error("prefs: {} cannot be written ({}); progress cannot be saved until it can", path_.string(),
                       reason);
            readOnly_ = true;
            persistent_ = false;
            return false;
        }
    }
    if (key)
        Log::Error("prefs: {} '{}' was not saved: {}", what, *key, reason);
    else
        Log::Error("prefs: {} was not saved: {}", what, reason);
    return false;
}

bool PreferenceStore::HasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

std::optional<PreferenceStore::Kind> PreferenceStore::KindOf(std::string_view key) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return std::nullopt;
    // Relies on int being the first alternative of the variant.
    return it->second.index() == 0 ? Kind::Int : Kind::String;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    // A key that holds a string yields the default; nothing is converted.
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

// Returns true only when the value was committed. A false result still leaves the new value
// readable in read-only mode, while after any other failure the old value stays.
bool PreferenceStore::SetInt(std::string_view key, int value) {
    if (readOnly_) {
        mirror_.insert_or_assign(std::string(key), value);
        return HoldUnsaved(key);
    }
    {
        // The inner block ends this guard before HoldUnsaved runs. That call finalizes upsert_,
        // and the guard would otherwise reset a statement that no longer exists.
        StatementUse use(upsert_);
        // With no store open nothing may be bound; Commit then sees the null statement and reports
        // it.
        int rc = upsert_ ? BindText(upsert_, 1, key) : SQLITE_MISUSE;
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
        if (!Commit(upsert_, rc, "set", key) && !readOnly_) return false;
    }
    // Commit has just found the file unwritable, so the value is held like any other unsaved one
    // and a reopen is tried at once.
    if (readOnly_) {
        mirror_.insert_or_assign(std::string(key), value);
        return HoldUnsaved(key);
    }
    // Looking up by view first avoids building a new key string when the key is already there.
    auto it = mirror_.find(key);
    if (it != mirror_.end())
        it->second = value;
    else
        mirror_.emplace(std::string(key), value);
    return true;
}

// Takes the same path as SetInt. Both views are bound without a copy, so they need to live only
// until the inner block ends.
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (readOnly_) {
        mirror_.insert_or_assign(std::string(key), std::string(value));
        return HoldUnsaved(key);
    }
    {
        StatementUse use(upsert_);
        int rc = upsert_ ? BindText(upsert_, 1, key) : SQLITE_MISUSE;
        if (rc == SQLITE_OK) rc = BindText(upsert_, 2, value);
        if (!Commit(upsert_, rc, "set", key) && !readOnly_) return false;
    }
    if (readOnly_) {
        mirror_.insert_or_assign(std::string(key), std::string(value));
        return HoldUnsaved(key);
    }
    auto it = mirror_.find(key);
    if (it != mirror_.end())
        it->second = std::string(value);
    else
        mirror_.emplace(std::string(key), std::string(value));
    return true;
}

// Deleting a key that does not exist succeeds, since a DELETE that matches no row still finishes
// with SQLITE_DONE.
bool PreferenceStore::DeleteKey(std::string_view key) {
    if (readOnly_) {
        // With the key gone from the mirror but listed as unsaved, HoldUnsaved knows to delete its
        // row.
        if (auto it = mirror_.find(key); it != mirror_.end()) mirror_.erase(it);
        return HoldUnsaved(key);
    }
    {
        StatementUse use(deleteOne_);
        int rc = deleteOne_ ? BindText(deleteOne_, 1, key) : SQLITE_MISUSE;
        if (!Commit(deleteOne_, rc, "delete", key) && !readOnly_) return false;
    }
    if (readOnly_) {
        if (auto it = mirror_.find(key); it != mirror_.end()) mirror_.erase(it);
        return HoldUnsaved(key);
    }
    auto it = mirror_.find(key);
    if (it != mirror_.end()) mirror_.erase(it);
    return true;
}

bool PreferenceStore::DeleteAll() {
    if (readOnly_) {
        // HoldUnsaved works key by key, so each key in the mirror is listed for deletion next to
        // those already waiting.
        for (const std::string& k : Keys()) {
            if (std::find(unsaved_.begin(), unsaved_.end(), k) == unsaved_.end()) unsaved_.push_back(k);
        }
        mirror_.clear();
        // The first key is already listed, so passing it adds nothing and just starts the attempt
        // to save. With nothing listed there is nothing to do.
        return unsaved_.empty() || HoldUnsaved(unsaved_.front());
    }
    {
        StatementUse use(deleteAll_);
        // There is nothing to bind, hence the fixed SQLITE_OK. The mirror is emptied only after
        // the rows are gone.
        if (!Commit(deleteAll_, SQLITE_OK, "delete all", std::nullopt)) return false;
    }
    mirror_.clear();
    return true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mirror_.size());
    for (const auto& [key, value] : mirror_) keys.push_back(key);
    return keys;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(mirror_.size());
    for (const auto& [key, value] : mirror_) entries.push_back({key, value});
    return entries;
}

nlohmann::ordered_json PreferenceStore::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& entry : mirror_) {
        // Each value keeps its kind: ints become JSON numbers and strings become JSON strings.
        std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    }
    return out;
}

std::string PreferenceStore::DumpJson(int indent) const {
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw.
    return ToJson().dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool PreferenceStore::CheckIntegrity() const {
    // This asks the database and not the mirror, so it is false whenever no connection is open, as
    // after a read-only load.
    if (!db_) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // A sound database answers with the single row "ok"; otherwise the rows describe the
        // problems.
        ok = SqliteUtil::ColumnText(stmt, 0) == "ok";
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace eng
