#pragma once

#include "engine/platform/SqliteUtil.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace TallowindSDK::services {

// Kinds of stored events.
inline constexpr std::string_view kKindAnalytics = "analytics";
inline constexpr std::string_view kKindAttribution = "attribution";
inline constexpr std::string_view kKindAdRevenue = "ad_revenue";

struct NewEvent {
    std::int64_t timeMs = 0;  // Unix time
    std::string session;
    std::string kind;
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

struct StoredEvent {
    std::int64_t id = 0;  // increasing, never reused
    std::int64_t timeMs = 0;
    std::string session;
    std::string kind;
    std::string name;
    nlohmann::ordered_json params;
    std::string batch;  // upload batch, empty until one takes the event
    bool uploaded = false;
};

// Every analytics, attribution and revenue event, in SQLite (events.db in the data folder), with
// the bookkeeping of the uploader: an event joins one upload batch for good and is marked once
// the collector has taken that batch. A file that is not a sound store is moved aside as
// <name>.corrupt-<unix time> and a fresh store started (also when damage shows up later, on a
// write); a file that cannot be opened leaves an in-memory store for the session. Writes are
// committed one by one (WAL, synchronous=NORMAL: a killed game keeps every stored event; a power
// cut may lose the last moments). Main thread only.
class EventStore {
public:
    // At most this many events are kept that no collector has taken; past it the oldest go.
    static constexpr std::size_t kMaxUnsent = 5000;

    explicit EventStore(std::filesystem::path path, std::size_t maxUnsent = kMaxUnsent);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return path_; }
    bool IsPersistent() const { return persistent_; }

    // The new event's id, or nothing when it could not be stored (logged).
    std::optional<std::int64_t> Append(const NewEvent& event);

    // Oldest first.
    std::vector<StoredEvent> All() const;
    // [{id, time, session, kind, name, params, uploaded}], oldest first.
    nlohmann::ordered_json AllJson() const;
    std::size_t Count() const;
    std::size_t PendingCount() const;  // not yet taken by the collector

    // The event as the collector gets it: {id, time, session, kind, name, params}.
    static nlohmann::ordered_json UploadJson(const StoredEvent& event);

    // Upload bookkeeping.
    std::optional<std::string> OldestOpenBatch() const;                        // a batch not yet taken, oldest first
    std::size_t AssignBatch(std::string_view batchId, std::size_t maxEvents);  // joins the oldest free events
    std::vector<StoredEvent> BatchEvents(std::string_view batchId) const;
    bool MarkUploaded(std::string_view batchId);

private:
    using OpenResult = eng::SqliteUtil::OpenResult;
    void Open();
    OpenResult TryOpen(const std::string& target, std::string& why);
    void Close();
    // After a write failed for damage: set the file aside and start afresh. True when it did.
    bool Recover(int rc);
    std::vector<StoredEvent> Query(const char* sql, std::string_view bind) const;
    // Drops the oldest unsent events past the limit, and every uploaded one but the newest.
    void Trim();

    std::filesystem::path path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::size_t maxUnsent_;
    std::size_t sinceTrim_ = 0;
};

}  // namespace TallowindSDK::services
