#pragma once

#include "sdk/services/EventStore.h"
#include "sdk/services/EventUploader.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TallowindSDK::services {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// A revenue report for the attribution service's ad-revenue module.
struct AdRevenueReport {
    std::string networkName;
    std::string networkType;  // the mediation platform or the app-open network
    double revenue = 0;
    std::string currency;
    TextPairs dictionary;  // in the order given
};

// The analytics and attribution services on this device: every event is stored with its time and
// the session of this launch (events.db in the data folder) and, with a collector address,
// uploaded in batches. Main thread only.
class AnalyticsService {
public:
    struct Options {
        std::filesystem::path storePath;        // empty: events.db in the data folder
        std::string sessionId;                  // empty: a new one
        std::string collectorUrl;               // empty: events stay on this device
        EventUploader::Options upload;          // its collectorUrl is taken from above
        std::function<std::int64_t()> clockMs;  // Unix milliseconds; wall clock when empty
    };

    AnalyticsService();
    explicit AnalyticsService(Options options);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    const std::string& sessionId() const { return session_; }
    // After this long without an event, the next event starts a new session; zero never does.
    void SetSessionTimeout(std::chrono::milliseconds timeout) { sessionTimeout_ = timeout; }
    std::chrono::milliseconds sessionTimeout() const { return sessionTimeout_; }

    // Each stores one event and returns whether it was stored. A name must not be empty; one
    // longer than kMaxNameBytes is cut. Parameters are an object of texts, numbers and bools;
    // other values are dropped (logged), numbers that are not finite read 0.
    bool LogEvent(std::string_view name);
    bool LogEvent(std::string_view name, const nlohmann::ordered_json& params);
    bool LogAttributionEvent(std::string_view name, const TextPairs& values = {});
    bool LogAdRevenue(const AdRevenueReport& report);

    // The parameters of "ad_impression", in their order.
    static nlohmann::ordered_json ImpressionParams(std::string_view adPlatform, std::string_view adSource,
                                                   std::string_view adUnitName, std::string_view adFormat, double value,
                                                   std::string_view currency);

    // The second analytics service only starts; it writes its log line once.
    void StartSecondAnalytics();
    bool secondAnalyticsStarted() const { return secondStarted_; }

    // Every stored event, oldest first (see EventStore::AllJson).
    nlohmann::ordered_json AllEventsJson() const;

    EventStore& store() { return *store_; }
    // Nothing when no collector is set.
    EventUploader* uploader() { return uploader_ && uploader_->enabled() ? uploader_.get() : nullptr; }

    // 32 hex digits from the system's random source.
    static std::string NewSessionId();

    static constexpr std::size_t kMaxNameBytes = 256;

private:
    bool Store(std::string_view kind, std::string_view name, nlohmann::ordered_json params);
    std::int64_t NowMs() const;

    std::function<std::int64_t()> clockMs_;
    std::string session_;
    std::chrono::milliseconds sessionTimeout_{0};
    std::int64_t lastEventMs_ = -1;
    bool secondStarted_ = false;
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<EventUploader> uploader_;  // after the store: goes first
};

}  // namespace TallowindSDK::services
