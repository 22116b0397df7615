/*
 * Drains stored events to the collector one batch at a time, in a loop that feeds itself. Kick
 * picks or forms a batch on the main thread, Send hands the finished request to the worker, and
 * the outcome is posted back to the main thread, where Done updates the wait and calls Kick again.
 * The loop rests once Kick finds nothing to send, so a later Kick has to restart it.
 */
#include "sdk/services/EventUploader.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/services/EventStore.h"
#include "sdk/services/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace TallowindSDK::services {

using ojson = nlohmann::ordered_json;

EventUploader::EventUploader(EventStore& store, std::string sessionId, Options options)
    : store_(store), session_(std::move(sessionId)), options_(std::move(options)) {
    options_.batchSize = std::max<std::size_t>(options_.batchSize, 1);
    // Zero would stay zero however often it doubled, so the first wait is at least 1 ms; the cap
    // is then raised to it if lower.
    options_.initialBackoff = std::max(options_.initialBackoff, std::chrono::milliseconds(1));
    options_.maxBackoff = std::max(options_.maxBackoff, options_.initialBackoff);
    if (options_.collectorUrl.empty()) return;
    if (!HttpClient::IsHttpUrl(options_.collectorUrl)) {
        eng::Log::Error(
            "events: refusing the collector address {}: only http and https addresses are used; "
            "events stay on this device",
            HttpClient::Redact(options_.collectorUrl));
        return;
    }
    enabled_ = true;
    eng::Log::Info("events: uploading to {}", HttpClient::Redact(options_.collectorUrl));
}

EventUploader::~EventUploader() = default;

std::chrono::milliseconds EventUploader::BackoffAfter(int failures, std::chrono::milliseconds initial,
                                                      std::chrono::milliseconds max) {
    if (failures <= 0) return std::chrono::milliseconds(0);
    std::chrono::milliseconds d = initial;
    // With 1000 and 60000 ms, three failures give 4000; seven double up to 64000, which the min
    // cuts to 60000. Stopping at max also keeps a long run of failures from overflowing.
    for (int i = 1; i < failures && d < max; ++i) d *= 2;
    return std::min(d, max);
}

void EventUploader::Kick() {
    if (!enabled_ || inFlight_) return;
    std::optional<std::string> batch = store_.OldestOpenBatch();
    if (!batch) {
        const std::string id = session_ + "-" + std::to_string(nextBatch_);
        if (store_.AssignBatch(id, options_.batchSize) == 0) return;
        // Moves on only once the store has put events under the id, so a call that finds none uses
        // up no number.
        ++nextBatch_;
        batch = id;
    }
    const std::vector<StoredEvent> events = store_.BatchEvents(*batch);
    if (events.empty()) return;
    ojson body{{"batch", *batch}, {"events", ojson::array()}};
    for (const StoredEvent& e : events) body["events"].push_back(EventStore::UploadJson(e));
    // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    Send(*batch, body.dump(-1, ' ', false, ojson::error_handler_t::replace), events.size());
}

void EventUploader::Send(std::string batchId, std::string body, std::size_t count) {
    inFlight_ = true;
    HttpRequest request;
    request.method = "POST";
    request.url = options_.collectorUrl;
    request.body = std::move(body);
    request.headers = {"Content-Type: application/json", "Idempotency-Key: " + batchId};
    request.connectTimeoutMs = options_.connectTimeoutMs;
    request.totalTimeoutMs = options_.totalTimeoutMs;
    request.maxResponseBytes = 64 * 1024;
    request.cancel = &worker_.stopping();
    // The wait is copied here because delay_ belongs to the main thread. The weak pointer is
    // tested there too, right before Done, so a result that arrives after the uploader is gone is
    // dropped.
    worker_.Post([this, weak = std::weak_ptr<int>(alive_), request = std::move(request), batchId = std::move(batchId),
                  count, wait = delay_] {
        if (wait.count() > 0 && !worker_.SleepFor(wait)) return;
        const HttpResponse response = HttpClient::Perform(request);
        // A cancelled send never reaches Done, so inFlight_ stays set and Kick starts nothing
        // more.
        if (response.error == HttpResponse::Error::Cancelled) return;
        // A 2xx is a delivery even when its answer was too long to keep.
        const bool delivered =
            response.success() || (response.error == HttpResponse::Error::TooLarge && response.status / 100 == 2);
        std::string detail = !response.transferred() ? response.errorText : "HTTP " + std::to_string(response.status);
        eng::MainThread::Post([this, weak, batchId, count, delivered, detail = std::move(detail)] {
            if (!weak.expired()) Done(batchId, count, delivered, detail);
        });
    });
}

void EventUploader::Done(const std::string& batchId, std::size_t count, bool delivered, const std::string& detail) {
    inFlight_ = false;
    // A delivery the store could not mark counts as a failure, so the next attempt backs off as
    // well.
    if (delivered && store_.MarkUploaded(batchId)) {
        failures_ = 0;
        delay_ = std::chrono::milliseconds(0);
        ++delivered_;
        eng::Log::Info("events: the collector took batch {} ({} events)", batchId, count);
    } else {
        ++failures_;
        delay_ = BackoffAfter(failures_, options_.initialBackoff, options_.maxBackoff);
        eng::Log::Warning("events: batch {} ({} events) was not delivered ({}); trying again in {:.1f} s", batchId,
                          count, delivered ? "not marked in the store" : detail, delay_.count() / 1000.0);
    }
    Kick();
}

}  // namespace TallowindSDK::services
