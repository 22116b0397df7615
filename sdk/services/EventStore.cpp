/*
 * Keeps events as rows of one SQLite table and takes each through three states: without a batch,
 * assigned to a batch, and uploaded. Because the batch id is stored with the rows, an upload that
 * was cut short can be found by OldestOpenBatch and its rows read back by BatchEvents, even after
 * a restart. Ids grow with each insert and serve as the age of an event for reading, batching and
 * trimming. A file that cannot be opened is replaced by a store in memory; if that fails too, the
 * handles stay null and the methods return empty results.
 */
#include "sdk/services/EventStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/SqliteUtil.h"
#include "sdk/services/TimeText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace TallowindSDK::services {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// AUTOINCREMENT keeps the ids of deleted rows from being used again, so ordering by id stays the
// order of insertion after a trim. The batch stays NULL until AssignBatch sets it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " session TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " batch TEXT,"
    " uploaded INTEGER NOT NULL DEFAULT 0);";
// The index serves the lookups by batch in BatchEvents and MarkUploaded. Both statements run at
// every open and so must be harmless when repeated.
constexpr const char* kIndexes = "CREATE INDEX IF NOT EXISTS events_batch ON events (batch); PRAGMA user_version = 1;";

// Query reads these by position, 0 for id up to 7 for uploaded, so a change of order has to be
// made there too. TryOpen uses the same list to check a table it finds.
constexpr const char* kColumns = "id, time_ms, session, kind, name, params, batch, uploaded";

// A null pointer would be bound as SQL NULL, which the NOT NULL columns refuse, so a view without
// data becomes empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text need
// not outlive the call.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
}  // namespace

EventStore::EventStore(fs::path path, std::size_t maxUnsent) : path_(std::move(path)), maxUnsent_(maxUnsent) {
    Open();
    // Applies the limit to what earlier runs left behind.
    Trim();
}

EventStore::~EventStore() { Close(); }

fs::path EventStore::DefaultPath() { return eng::DataFolder::Resolve("events.db"); }

void EventStore::Open() {
    std::string why;
    if (eng::SqliteUtil::OpenFileMovingCorruptAside(
            path_, "events", [this](std::string& w) { return TryOpen(path_.string(), w); }, [this] { Close(); }, why)) {
        // Tells Recover that there is a file to set aside; the store in memory has none.
        persistent_ = true;
        return;
    }
    // A failed try can leave a handle open, which has to go before db_ is used for the store in
    // memory.
    Close();
    persistent_ = false;
    eng::Log::Error("events: cannot open {} ({}); events of this session will not be kept", path_.string(), why);
    std::string ignored;
    if (TryOpen(":memory:", ignored) != OpenResult::Ok) {
        Close();
        eng::Log::Error("events: cannot open an in-memory store either ({}); events are dropped", ignored);
    }
}

EventStore::OpenResult EventStore::TryOpen(const std::string& target, std::string& why) {
    const bool onDisk = target != ":memory:";
    auto fail = [&](int rc, std::string_view step) { return eng::SqliteUtil::Fail(db_, rc, step, why); };
    if (OpenResult opened = eng::SqliteUtil::OpenAndCheck(target, db_, "PRAGMA quick_check", why);
        opened != OpenResult::Ok)
        return opened;
    std::string answer;
    // Nothing is written before the file is known to be ours: another program's table of that
    // name is damage to set aside as found.
    int rc = eng::SqliteUtil::QueryText(
        db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'events'", answer);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    // The count comes back as text. If the table exists, preparing a select of no rows checks that
    // each expected column is there without reading data; a table lacking one of them is reported
    // as Corrupt.
    if (answer != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, fmt::format("SELECT {} FROM events LIMIT 0", kColumns).c_str(), -1, &probe,
                                nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            why = fmt::format("schema: {}", sqlite3_errmsg(db_));
            return OpenResult::Corrupt;
        }
    }
    // A database in memory cannot use a write-ahead log, so both settings are for files only. With
    // WAL, NORMAL syncs at checkpoints and not at each commit: a crash of the program loses
    // nothing, a power cut may cost the latest events but does not damage the file.
    if (onDisk) {
        rc = eng::SqliteUtil::QueryText(db_, "PRAGMA journal_mode=WAL", answer);
        if (rc != SQLITE_OK) return fail(rc, "journal mode");
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(rc, "synchronous");
        }
    }
    if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "schema");
    if ((rc = sqlite3_exec(db_, kIndexes, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "schema");
    // Prepared after the schema, because preparing fails while the table is missing. Append takes
    // a non-null insert_ as the sign that the store is ready.
    rc =
        sqlite3_prepare_v2(db_, "INSERT INTO events (time_ms, session, kind, name, params) VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &insert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "preparing");
    return OpenResult::Ok;
}

// The statement goes first, since sqlite3_close refuses to close a connection that still has one.
// Null handles are accepted, so calling this twice does no harm.
void EventStore::Close() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Acts only on damage to a file; a full disk, for example, returns false and is left to the caller
// to report. True means some store is open again, possibly only the one in memory, and the insert
// can be retried.
bool EventStore::Recover(int rc) {
    if (!eng::SqliteUtil::IsCorruption(rc) || !persistent_) return false;
    eng::Log::Error("events: {} turned out damaged ({})", path_.string(), sqlite3_errstr(rc));
    Close();
    Open();
    return db_ != nullptr;
}

std::optional<std::int64_t> EventStore::Append(const NewEvent& event) {
    // Invalid UTF-8 is replaced by U+FFFD here; the default handler would throw. The text is made
    // once and serves both attempts.
    const std::string params = event.params.dump(-1, ' ', false, ojson::error_handler_t::replace);
    // The second attempt happens only after Recover has reopened the store and so prepared a new
    // insert_.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!insert_) break;
        int rc = sqlite3_bind_int64(insert_, 1, event.timeMs);
        // Each step runs only if the one before went well, so rc ends up holding the first
        // failure.
        if (rc == SQLITE_OK) rc = BindText(insert_, 2, event.session);
        if (rc == SQLITE_OK) rc = BindText(insert_, 3, event.kind);
        if (rc == SQLITE_OK) rc = BindText(insert_, 4, event.name);
        if (rc == SQLITE_OK) rc = BindText(insert_, 5, params);
        if (rc == SQLITE_OK) rc = sqlite3_step(insert_);
        // Done on success and on failure alike, so the statement can be bound again for the next
        // event.
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        if (rc == SQLITE_DONE) {
            // Trim runs once every maxUnsent_ / 20 inserts: with a limit of 1000, at every 50th.
            // Below 20 the division gives 0 and the minimum of 1 makes it every insert. Between
            // trims the unsent events may pass the limit by less than one such step.
            const std::int64_t id = sqlite3_last_insert_rowid(db_);
            // Checked now and then, so a store no collector empties stays small.
            if (++sinceTrim_ >= std::max<std::size_t>(1, maxUnsent_ / 20)) Trim();
            return id;
        }
        if (attempt == 0 && Recover(rc)) continue;
        // If recovery opened nothing, db_ is null and the message has to come from the code alone.
        eng::Log::Error("events: '{}' was not stored: {}", event.name, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return std::nullopt;
    }
    eng::Log::Error("events: '{}' was not stored: no store", event.name);
    return std::nullopt;
}

// The condition is put into the SQL as it stands, so it must be fixed text from the code; a value
// goes in through bind as ?1. An empty bind means the condition has no placeholder.
std::vector<StoredEvent> EventStore::Query(const char* where, std::string_view bind) const {
    std::vector<StoredEvent> out;
    if (!db_) return out;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = fmt::format("SELECT {} FROM events {} ORDER BY id", kColumns, where);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        eng::Log::Error("events: cannot read the store: {}", sqlite3_errmsg(db_));
        return out;
    }
    if (!bind.empty()) BindText(stmt, 1, bind);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredEvent e;
        e.id = sqlite3_column_int64(stmt, 0);
        e.timeMs = sqlite3_column_int64(stmt, 1);
        e.session = eng::SqliteUtil::ColumnText(stmt, 2);
        e.kind = eng::SqliteUtil::ColumnText(stmt, 3);
        e.name = eng::SqliteUtil::ColumnText(stmt, 4);
        // Parsed without exceptions, so one bad row costs its parameters and not the whole
        // listing.
        e.params = ojson::parse(eng::SqliteUtil::ColumnText(stmt, 5), nullptr, false);
        if (e.params.is_discarded()) {
            eng::Log::Warning("events: event {} has unreadable parameters; listed without them", e.id);
            e.params = ojson::object();
        }
        e.batch = eng::SqliteUtil::ColumnText(stmt, 6);
        e.uploaded = sqlite3_column_int(stmt, 7) != 0;
        out.push_back(std::move(e));
    }
    // The loop also ends on an error; the rows read up to then are still returned.
    if (rc != SQLITE_DONE) eng::Log::Error("events: reading the store stopped: {}", sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return out;
}

std::vector<StoredEvent> EventStore::All() const { return Query("", {}); }

void EventStore::Trim() {
    // Cleared before anything can fail, so a trim that fails is tried again only after another
    // full round of inserts.
    sinceTrim_ = 0;
    if (!db_) return;
    std::string answer;
    if (eng::SqliteUtil::QueryText(db_, "SELECT count(*) FROM events WHERE uploaded = 0", answer) != SQLITE_OK) return;
    const long long unsent = std::atoll(answer.c_str());
    // Signed on purpose: 950 unsent with a limit of 1000 gives -50, which becomes LIMIT 0 below
    // and deletes nothing. SQLite takes a negative LIMIT as no limit, which would delete every
    // unsent event. With 1030 unsent, the oldest 30 go.
    const long long over = unsent - static_cast<long long>(maxUnsent_);
    // Uploaded events have done their job; the newest few are kept for a look with --dump-events.
    const std::string sql = fmt::format(
        "DELETE FROM events WHERE uploaded = 1 AND id NOT IN "
        "(SELECT id FROM events WHERE uploaded = 1 ORDER BY id DESC LIMIT {0});"
        "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE uploaded = 0 ORDER BY id LIMIT {1});",
        maxUnsent_, std::max(0LL, over));
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        eng::Log::Error("events: the store could not be trimmed: {}", sqlite3_errmsg(db_));
        return;
    }
    if (over > 0) {
        eng::Log::Warning("events: {} events waited for a collector, past the limit of {}; the oldest {} were dropped",
                          unsent, maxUnsent_, over);
    }
}

// Leaves out the batch and the uploaded mark; AllJson adds the latter for its own listing.
ojson EventStore::UploadJson(const StoredEvent& e) {
    return ojson{{"id", e.id},           {"time", IsoTimeUtcFromMs(e.timeMs)},
                 {"session", e.session}, {"kind", e.kind},
                 {"name", e.name},       {"params", e.params}};
}

ojson EventStore::AllJson() const {
    ojson out = ojson::array();
    for (const StoredEvent& e : All()) {
        ojson item = UploadJson(e);
        item["uploaded"] = e.uploaded;
        out.push_back(std::move(item));
    }
    return out;
}

namespace {

// A missing store or a failed query reads as 0, so 0 does not prove that the table is empty.
std::size_t CountWhere(sqlite3* db, const char* sql) {
    if (!db) return 0;
    std::string answer;
    if (eng::SqliteUtil::QueryText(db, sql, answer) != SQLITE_OK) return 0;
    return static_cast<std::size_t>(std::strtoull(answer.c_str(), nullptr, 10));
}

}  // namespace

std::size_t EventStore::Count() const { return CountWhere(db_, "SELECT count(*) FROM events"); }

std::size_t EventStore::PendingCount() const {
    return CountWhere(db_, "SELECT count(*) FROM events WHERE uploaded = 0");
}

// An open batch has an id but is not marked uploaded. The one holding the oldest such event comes
// first.
std::optional<std::string> EventStore::OldestOpenBatch() const {
    if (!db_) return std::nullopt;
    std::string answer;
    const int rc = eng::SqliteUtil::QueryText(
        db_, "SELECT batch FROM events WHERE uploaded = 0 AND batch IS NOT NULL ORDER BY id LIMIT 1", answer);
    if (rc != SQLITE_OK || answer.empty()) return std::nullopt;
    return answer;
}

// Takes the oldest events that are in no batch yet, so an open batch never loses rows to a new
// one. With 5 free events and a maximum of 3, the first call returns 3 and the next 2. The inner
// select carries the LIMIT, because SQLite allows one directly on UPDATE only in special builds.
std::size_t EventStore::AssignBatch(std::string_view batchId, std::size_t maxEvents) {
    if (!db_ || batchId.empty() || maxEvents == 0) return 0;
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "UPDATE events SET batch = ?1 WHERE id IN "
        "(SELECT id FROM events WHERE batch IS NULL AND uploaded = 0 ORDER BY id LIMIT ?2)";
    std::size_t changed = 0;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        BindText(stmt, 1, batchId);
        sqlite3_bind_int64(stmt, 2, static_cast<sqlite3_int64>(maxEvents));
        // sqlite3_changes speaks of the latest finished statement on the connection, so it is read
        // right after the step.
        if (sqlite3_step(stmt) == SQLITE_DONE)
            changed = static_cast<std::size_t>(sqlite3_changes(db_));
        else
            eng::Log::Error("events: cannot start upload batch {}: {}", batchId, sqlite3_errmsg(db_));
    }
    sqlite3_finalize(stmt);
    return changed;
}

std::vector<StoredEvent> EventStore::BatchEvents(std::string_view batchId) const {
    if (batchId.empty()) return {};
    return Query("WHERE batch = ?1", batchId);
}

// True means that the statement ran, even if no row has this batch; marking a batch twice changes
// nothing.
bool EventStore::MarkUploaded(std::string_view batchId) {
    if (!db_ || batchId.empty()) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "UPDATE events SET uploaded = 1 WHERE batch = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        BindText(stmt, 1, batchId);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    // The message is read before the statement is finalized, as later calls on the connection may
    // replace it.
    if (!ok) eng::Log::Error("events: cannot mark batch {} as uploaded: {}", batchId, sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace TallowindSDK::services
