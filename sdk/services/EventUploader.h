#pragma once

#include "sdk/services/Worker.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace TallowindSDK::services {

class EventStore;

// Sends stored events to a collector in batches: POST {"batch": id, "events": [...]} as JSON on a
// worker thread. A batch is fixed in the store before its first send and sent again, with the
// same id, until the collector answers 2xx, so the collector can drop repeats; only then are its
// events marked uploaded. Failures back off from 1 s doubling to 60 s. Main thread only (the
// store is touched only there).
class EventUploader {
public:
    struct Options {
        std::string collectorUrl;
        std::size_t batchSize = 100;
        std::chrono::milliseconds initialBackoff{1000};
        std::chrono::milliseconds maxBackoff{60000};
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
    };

    // An address that is not http(s) leaves the uploader off (logged).
    EventUploader(EventStore& store, std::string sessionId, Options options);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    bool enabled() const { return enabled_; }
    // Sends the oldest batch waiting, or starts one from events not yet in a batch; does nothing
    // while a send is under way (it calls again when it ends).
    void Kick();

    bool busy() const { return inFlight_; }
    int failures() const { return failures_; }                  // in a row, since the last delivered batch
    std::chrono::milliseconds delay() const { return delay_; }  // before the next send
    std::size_t batchesDelivered() const { return delivered_; }

    // Wait after `failures` failed sends in a row: 0 for none, then initial doubling up to max.
    static std::chrono::milliseconds BackoffAfter(int failures, std::chrono::milliseconds initial,
                                                  std::chrono::milliseconds max);

private:
    void Send(std::string batchId, std::string body, std::size_t count);
    void Done(const std::string& batchId, std::size_t count, bool delivered, const std::string& detail);

    EventStore& store_;
    std::string session_;
    Options options_;
    bool enabled_ = false;
    bool inFlight_ = false;
    int failures_ = 0;
    std::chrono::milliseconds delay_{0};
    std::size_t delivered_ = 0;
    std::size_t nextBatch_ = 1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Worker worker_;  // last: stops first
};

}  // namespace TallowindSDK::services
