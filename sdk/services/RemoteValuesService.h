#pragma once

#include "sdk/services/RemoteValue.h"
#include "sdk/services/Worker.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK::services {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };
enum class FetchFailureReason { None, Error, Throttled };

// What the last fetch did.
struct FetchInfo {
    FetchStatus status = FetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::None;
    std::string detail;  // why it failed, for the log
    std::optional<std::chrono::system_clock::time_point> throttledUntil;
    std::optional<std::chrono::system_clock::time_point> fetchTime;  // of the last successful fetch
};

// The remote values: a JSON object of key -> bool, number or text, fetched from an http(s)
// address (or, with none configured, read from the game's published document), activated on
// request and read with typed getters. Fetches run on a worker thread and finish on the main
// thread (eng::MainThread::Post); the game never waits for one. A failed fetch of any kind keeps
// the last good values. Activated values are kept in a cache file so a launch without network
// starts from the last run's values. Main thread only.
class RemoteValuesService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
        std::size_t maxDocumentBytes = std::size_t{1} << 20;
        // A 429 without a usable Retry-After throttles this long; a longer one is cut to the max.
        std::chrono::seconds defaultThrottle{60};
        std::chrono::seconds maxThrottle{24 * 3600};
        // Activated values are saved here and read back at construction; empty: not kept.
        std::filesystem::path cacheFile;
        Clock clock;  // wall clock when empty
    };

    RemoteValuesService();
    explicit RemoteValuesService(Options options);
    ~RemoteValuesService();
    RemoteValuesService(const RemoteValuesService&) = delete;
    RemoteValuesService& operator=(const RemoteValuesService&) = delete;

    // Where fetches read from. An address that is not http(s) is refused (logged, false) and the
    // previous source stays.
    bool SetUrl(std::string_view url);
    void SetDocumentFile(std::filesystem::path file);
    std::string sourceDescription() const;

    // Starts a fetch; `done` runs on the main thread when it ends (also when it could not start,
    // never before Fetch returns). A fetch asked for while one runs joins it. While throttled it
    // fails at once without asking the server.
    void Fetch(std::function<void(const FetchInfo&)> done = {});
    // Ends the running fetch now as a failure (its callbacks run before this returns) and drops
    // whatever it answers later. False when no fetch runs.
    bool GiveUp(std::string_view why);
    // Makes the last fetched document the active values. False when nothing new was fetched.
    bool Activate();

    // Values read for keys the active document does not define.
    void SetDefaults(RemoteValueMap defaults);

    enum class Kind { Bool, Number, Text };
    // The keys the game reads and the kind of each. A fetched value of a declared key is taken
    // only when it is of that kind (a number also within the 32-bit range); otherwise the key keeps
    // its last good value. A key the document leaves out is no longer defined. Undeclared keys
    // are taken as they come. Values already active that do not fit are dropped at once.
    void Declare(std::map<std::string, Kind, std::less<>> kinds);

    // Active value, else the in-code default, else false, 0 or empty text. A value that does not
    // read as the asked type is logged and gives the same static default.
    bool GetBool(std::string_view key) const;
    long GetLong(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    ValueSource SourceOf(std::string_view key) const;
    // Every key with an active value or an in-code default, sorted.
    std::vector<std::string> Keys() const;

    const FetchInfo& LastFetch() const { return info_; }

    struct SkippedValue {
        std::string key;
        std::string kind;  // "an array", "null", ...
    };
    // Parses a document: an object whose values are bools, numbers or texts. Values of any
    // other kind are left out and listed in `skipped`. Nothing when the text is not a JSON
    // object (`error` says why).
    static std::optional<RemoteValueMap> ParseDocument(std::string_view text, std::string& error,
                                                       std::vector<SkippedValue>* skipped = nullptr);

private:
    struct Outcome;
    void Finish(const Outcome& outcome);
    void LoadCache();
    void SaveCache() const;
    const RemoteValue* Find(std::string_view key, ValueSource* source) const;
    std::chrono::system_clock::time_point Now() const;

    Options options_;
    std::string url_;
    std::filesystem::path file_;
    FetchInfo info_;
    bool inFlight_ = false;
    std::uint64_t fetchId_ = 0;                  // the fetch whose answer is still awaited
    std::shared_ptr<std::atomic<bool>> cancel_;  // set to end the running transfer
    std::vector<std::function<void(const FetchInfo&)>> waiting_;
    std::optional<RemoteValueMap> fetched_;  // awaiting Activate
    RemoteValueMap active_;
    RemoteValueMap defaults_;
    std::map<std::string, Kind, std::less<>> declared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Worker worker_;  // last: stops before the rest goes
};

}  // namespace TallowindSDK::services
