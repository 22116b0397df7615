/*
 * Gives every kind of event the same road into the local store. The public logging methods each
 * build a JSON object of parameters and hand it to Store, which settles the name, the time and the
 * session, appends the event and only then kicks the uploader. A true result therefore means the
 * event is on record here, not that it was sent. The session id and the time of the last event are
 * shared by all kinds, so an ad revenue report keeps a session alive just as an analytics event
 * does.
 */
#include "sdk/services/AnalyticsService.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <random>

namespace TallowindSDK::services {

using ojson = nlohmann::ordered_json;

namespace {

// Keeps texts, finite numbers and bools.
ojson CleanParams(std::string_view name, const ojson& params) {
    // Null counts as no parameters and passes silently. An array or a plain value is logged and
    // replaced by an empty object, so the event itself is not lost.
    ojson out = ojson::object();
    if (params.is_null()) return out;
    if (!params.is_object()) {
        eng::Log::Warning("events: the parameters of '{}' are not an object; stored without them", name);
        return out;
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
        const ojson& v = it.value();
        // JSON cannot express NaN or infinity, so they must go before the object is dumped. {"a":
        // NaN, "b": [1], "c": "x"} comes out as {"a": 0, "c": "x"}, because the array falls to the
        // last branch.
        if (v.is_number_float() && !std::isfinite(v.get<double>())) {
            eng::Log::Warning("events: parameter '{}' of '{}' is not a finite number; stored as 0", it.key(), name);
            out[it.key()] = 0;
        } else if (v.is_string() || v.is_number() || v.is_boolean()) {
            out[it.key()] = v;
        } else {
            eng::Log::Warning("events: parameter '{}' of '{}' is not a text, number or bool; dropped", it.key(), name);
        }
    }
    return out;
}

}  // namespace

AnalyticsService::AnalyticsService() : AnalyticsService(Options{}) {}

AnalyticsService::AnalyticsService(Options options) : clockMs_(std::move(options.clockMs)) {
    // The session must be settled and the store built before the uploader, whose constructor takes
    // both.
    session_ = options.sessionId.empty() ? NewSessionId() : options.sessionId;
    store_ = std::make_unique<EventStore>(options.storePath.empty() ? EventStore::DefaultPath() : options.storePath);
    EventUploader::Options upload = options.upload;
    upload.collectorUrl = options.collectorUrl;
    uploader_ = std::make_unique<EventUploader>(*store_, session_, std::move(upload));
    eng::Log::Info("events: session {}, {} stored events, {} not uploaded", session_, store_->Count(),
                   store_->PendingCount());
    uploader_->Kick();  // what earlier runs left
}

AnalyticsService::~AnalyticsService() = default;

std::string AnalyticsService::NewSessionId() {
    std::random_device device;
    std::string id;
    // Each draw is padded to eight digits, 4 x 8 = 32; without the padding a small draw such as
    // 0x1f would shorten the id.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
    return id;
}

std::int64_t AnalyticsService::NowMs() const {
    if (clockMs_) return clockMs_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Expects parameters that are already fit to store and does not look into them; each caller sees
// to that.
bool AnalyticsService::Store(std::string_view kind, std::string_view name, ojson params) {
    if (name.empty()) {
        eng::Log::Error("events: an {} event without a name was not stored", kind);
        return false;
    }
    std::string kept(name);
    if (kept.size() > kMaxNameBytes) {
        kept.resize(kMaxNameBytes);
        eng::Log::Warning("events: the name '{}...' is longer than {} bytes; cut", kept.substr(0, 40), kMaxNameBytes);
    }
    const std::int64_t now = NowMs();
    // A first event never replaces the launch session, because lastEventMs_ is still -1. The gap
    // must exceed the timeout: with 1800000 ms, a gap of 1800000 keeps the session and 1800001
    // starts a new one, logged as 30 minutes. A clock set back gives a negative gap and changes
    // nothing.
    if (sessionTimeout_.count() > 0 && lastEventMs_ >= 0 && now - lastEventMs_ > sessionTimeout_.count()) {
        session_ = NewSessionId();
        eng::Log::Info("events: no event for {} minutes; new session {}", (now - lastEventMs_) / 60000, session_);
    }
    // Set before the append, so an event that fails to store still counts as activity.
    lastEventMs_ = now;
    NewEvent event{now, session_, std::string(kind), std::move(kept), std::move(params)};
    if (!store_->Append(event)) return false;
    uploader_->Kick();
    return true;
}

bool AnalyticsService::LogEvent(std::string_view name) { return Store(kKindAnalytics, name, ojson::object()); }

bool AnalyticsService::LogEvent(std::string_view name, const ojson& params) {
    return Store(kKindAnalytics, name, CleanParams(name, params));
}

bool AnalyticsService::LogAttributionEvent(std::string_view name, const TextPairs& values) {
    ojson params = ojson::object();
    // A repeated key keeps its first place and takes its last value: a=1, b=2, a=3 becomes {"a":
    // "3", "b": "2"}.
    for (const auto& [k, v] : values) params[k] = v;
    return Store(kKindAttribution, name, std::move(params));
}

// Goes round CleanParams, which would drop the nested dictionary object, and so has to check the
// revenue for NaN and infinity itself.
bool AnalyticsService::LogAdRevenue(const AdRevenueReport& report) {
    double revenue = report.revenue;
    if (!std::isfinite(revenue)) {
        eng::Log::Warning("events: ad revenue from '{}' is not a finite number; stored as 0", report.networkName);
        revenue = 0;
    }
    ojson dictionary = ojson::object();
    for (const auto& [k, v] : report.dictionary) dictionary[k] = v;
    ojson params{{"network", report.networkName},
                 {"network_type", report.networkType},
                 {"revenue", revenue},
                 {"currency", report.currency},
                 {"dictionary", std::move(dictionary)}};
    return Store(kKindAdRevenue, "ad_revenue", std::move(params));
}

ojson AnalyticsService::ImpressionParams(std::string_view adPlatform, std::string_view adSource,
                                         std::string_view adUnitName, std::string_view adFormat, double value,
                                         std::string_view currency) {
    // Builds the object and stores nothing. The value is taken as it is; LogEvent turns a
    // non-finite one into 0 when the result is passed to it.
    return ojson{{"ad_platform", adPlatform}, {"ad_source", adSource}, {"ad_unit_name", adUnitName},
                 {"ad_format", adFormat},     {"value", value},        {"currency", currency}};
}

void AnalyticsService::StartSecondAnalytics() {
    if (secondStarted_) return;
    secondStarted_ = true;
    eng::Log::Info("second analytics: started, session {}", session_);
}

ojson AnalyticsService::AllEventsJson() const { return store_->AllJson(); }

}  // namespace TallowindSDK::services
