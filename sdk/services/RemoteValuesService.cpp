/*
 * Fetches a flat JSON document of remote values, checks it and serves it to typed getters. Fetch
 * copies what it needs into a worker job, which downloads or reads the document and posts an
 * Outcome to the main thread, where Finish checks it against the declared kinds and stages it in
 * fetched_. Getters keep reading active_, then defaults_, until Activate moves the staged values
 * in and saves them to the cache file. The fetch number and the alive_ token let late answers be
 * dropped, and the worker job changes no member itself.
 */
#include "sdk/services/RemoteValuesService.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/FileUtil.h"
#include "sdk/services/HttpClient.h"
#include "sdk/services/TimeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>
#include <system_error>

namespace TallowindSDK::services {

namespace fs = std::filesystem;
using json = nlohmann::json;

// What one fetch produced, carried from the worker to Finish. The kind starts as Error, so a path
// that only fills in detail reports a failure. values and skipped matter for Fetched, retryAfter
// for Throttled.
struct RemoteValuesService::Outcome {
    enum class Kind { Fetched, Error, Throttled } kind = Kind::Error;
    std::string detail;
    RemoteValueMap values;
    std::vector<SkippedValue> skipped;
    std::optional<std::string> retryAfter;
};

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative char values, which
    // bytes outside ASCII can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes the whole text or nothing: " +12.5 " gives 12.5, while "12abc" and "1,5" give nothing
// because the parse stops early.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", so the finite check is needed to refuse them.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string NumberText(double v) {
    // Whole numbers print without a fraction, so 3.0 reads "3" and 2.5 stays "2.5". The bound
    // keeps the cast to long long within range, and infinities fail it.
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{}", v);
}

// For log lines: a text is quoted and cut to its first 40 bytes, so a long value cannot flood the
// log.
std::string Shown(const RemoteValue& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return "\"" + s->substr(0, 40) + (s->size() > 40 ? "...\"" : "\"");
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return NumberText(std::get<double>(v));
}

const char* KindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "of another kind";
    }
}

// The value as the declared kind, or nothing with the reason in `why`.
std::optional<RemoteValue> AsKind(RemoteValuesService::Kind kind, const RemoteValue& v, const char*& why) {
    using Kind = RemoteValuesService::Kind;
    // Stricter than the getters: a bool is no Number here and a number is no Text, though
    // GetDouble and GetString would convert them. For Bool, 1, "1" and " TRUE " all become true,
    // while 2 and "yes" are refused.
    switch (kind) {
        case Kind::Bool:
            if (std::holds_alternative<bool>(v)) return v;
            if (const auto* d = std::get_if<double>(&v); d && (*d == 0 || *d == 1)) return RemoteValue(*d == 1);
            if (const auto* s = std::get_if<std::string>(&v)) {
                const std::string text = Lower(Trim(*s));
                if (text == "true" || text == "1") return RemoteValue(true);
                if (text == "false" || text == "0") return RemoteValue(false);
            }
            why = "not a bool";
            return std::nullopt;
        case Kind::Number: {
            std::optional<double> n;
            if (const auto* d = std::get_if<double>(&v)) n = *d;
            if (const auto* s = std::get_if<std::string>(&v)) n = ParseNumber(*s);
            if (!n) {
                why = "not a number";
                return std::nullopt;
            }
            // Fractions pass, only the range is limited: 2147483647 is taken and 2147483648
            // refused.
            if (!std::isfinite(*n) || *n < static_cast<double>(INT_MIN) || *n > static_cast<double>(INT_MAX)) {
                why = "out of the 32-bit range";
                return std::nullopt;
            }
            return RemoteValue(*n);
        }
        case Kind::Text:
            if (std::holds_alternative<std::string>(v)) return v;
            why = "not a text";
            return std::nullopt;
    }
    why = "of an unknown kind";
    return std::nullopt;
}

json ToJson(const RemoteValueMap& values) {
    // Starts as an object so that an empty map saves as {}. A default json value would save as
    // null, which ParseDocument rejects.
    json out = json::object();
    for (const auto& entry : values) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

}  // namespace

RemoteValuesService::RemoteValuesService() : RemoteValuesService(Options{}) {}

// Saved values are readable before the first fetch. No kinds are declared yet, so they are taken
// as they stand until Declare checks them.
RemoteValuesService::RemoteValuesService(Options options) : options_(std::move(options)) { LoadCache(); }

RemoteValuesService::~RemoteValuesService() {
    if (cancel_) cancel_->store(true);  // a transfer still running ends now
}

// Throttle deadlines are both set and compared through this, so a supplied clock governs the whole
// wait.
std::chrono::system_clock::time_point RemoteValuesService::Now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

// A refused address leaves the previous source in place. An accepted one clears the file, since
// only one source is in use at a time, and a running fetch keeps the source it copied.
bool RemoteValuesService::SetUrl(std::string_view url) {
    if (!HttpClient::IsHttpUrl(url)) {
        eng::Log::Error("remote values: refusing the address {}: only http and https addresses are used",
                        HttpClient::Redact(url));
        return false;
    }
    url_ = std::string(url);
    file_.clear();
    return true;
}

// The file is not checked here. One that cannot be read shows up as a failed fetch.
void RemoteValuesService::SetDocumentFile(fs::path file) {
    file_ = std::move(file);
    url_.clear();
}

std::string RemoteValuesService::sourceDescription() const {
    if (!url_.empty()) return HttpClient::Redact(url_);
    if (!file_.empty()) return "the published document " + file_.string();
    return "no source";
}

std::optional<RemoteValueMap> RemoteValuesService::ParseDocument(std::string_view text, std::string& error,
                                                                 std::vector<SkippedValue>* skipped) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object of key -> value";
        return std::nullopt;
    }
    RemoteValueMap values;
    // Numbers are all held as double, so whole numbers beyond 2^53 may lose their last digits.
    // Nulls, arrays and objects do not fail the document: they are listed in skipped when the
    // caller passes it and ignored otherwise. An empty object gives an empty map, not an error.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const json& v = it.value();
        if (v.is_boolean())
            values.emplace(it.key(), v.get<bool>());
        else if (v.is_number())
            values.emplace(it.key(), v.get<double>());
        else if (v.is_string())
            values.emplace(it.key(), v.get<std::string>());
        else if (skipped)
            skipped->push_back({it.key(), KindName(v)});
    }
    return values;
}

// Calls made during a fetch join it: their callbacks wait in the same list and get the same
// answer. An empty callback still starts a fetch.
void RemoteValuesService::Fetch(std::function<void(const FetchInfo&)> done) {
    if (done) waiting_.push_back(std::move(done));
    if (inFlight_) return;

    const auto now = Now();
    // The wait binds every source, including one set after the server asked for it. At the
    // deadline itself a fetch goes ahead.
    if (info_.throttledUntil && now < *info_.throttledUntil) {
        info_.status = FetchStatus::Failure;
        info_.reason = FetchFailureReason::Throttled;
        info_.detail = "throttled";
        eng::Log::Warning("remote values: throttled until {}; not asking the server",
                          IsoTimeUtc(*info_.throttledUntil));
        inFlight_ = true;  // the answer below is still to come
        // Posted, not called here, so this answer takes the same route as a real one. It skips
        // Finish because info_ is already filled in. If GiveUp ran meanwhile the number differs
        // and the answer is dropped.
        eng::MainThread::Post([weak = std::weak_ptr<int>(alive_), this, id = ++fetchId_] {
            if (weak.expired() || id != fetchId_) return;
            inFlight_ = false;
            auto callbacks = std::move(waiting_);
            waiting_.clear();
            for (auto& cb : callbacks) cb(info_);
        });
        return;
    }

    if (url_.empty() && file_.empty()) {
        Outcome outcome;
        outcome.detail = "no address and no published document configured";
        inFlight_ = true;
        info_.status = FetchStatus::Pending;
        eng::MainThread::Post([weak = std::weak_ptr<int>(alive_), this, outcome, id = ++fetchId_] {
            if (!weak.expired() && id == fetchId_) Finish(outcome);
        });
        return;
    }

    inFlight_ = true;
    info_.status = FetchStatus::Pending;
    info_.reason = FetchFailureReason::None;
    info_.detail.clear();

    HttpRequest request;
    request.url = url_;
    request.connectTimeoutMs = options_.connectTimeoutMs;
    request.totalTimeoutMs = options_.totalTimeoutMs;
    request.maxResponseBytes = options_.maxDocumentBytes;
    request.headers = {"Accept: application/json"};
    // Any earlier transfer has ended or been given up by now. Each fetch gets its own flag, so
    // cancelling an old one cannot stop the new one.
    if (cancel_) cancel_->store(true);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // A plain pointer into the shared flag. The job holds its own shared_ptr copy, which keeps the
    // flag alive after cancel_ is replaced or the service is gone.
    request.cancel = cancel_.get();
    worker_.Post([weak = std::weak_ptr<int>(alive_), this, request = std::move(request), file = file_,
                  maxBytes = options_.maxDocumentBytes, cancel = cancel_, id = ++fetchId_] {
        // Catches a fetch given up while it was still queued.
        if (cancel->load()) return;
        Outcome outcome;
        std::optional<std::string> body;
        if (!request.url.empty()) {
            HttpResponse response = HttpClient::Perform(request);
            if (response.error == HttpResponse::Error::Cancelled) return;  // shutting down or given up
            // The order matters: status means something only once an answer arrived, and 429 must
            // be picked out before the general failure. Only 429 throttles; a 503 ends as the
            // plain error "HTTP 503".
            if (!response.transferred()) {
                outcome.detail = response.errorText;
            } else if (response.status == 429) {
                outcome.kind = Outcome::Kind::Throttled;
                outcome.retryAfter = response.retryAfter;
            } else if (!response.success()) {
                outcome.detail = "HTTP " + std::to_string(response.status);
            } else {
                body = std::move(response.body);
            }
        } else {
            std::error_code ec;
            // The size is checked before reading, so an oversized file is never loaded. Exactly
            // maxBytes is still accepted. Downloads get the same limit through maxResponseBytes.
            const auto size = fs::file_size(file, ec);
            if (ec)
                outcome.detail = "cannot read " + file.string();
            else if (size > maxBytes)
                outcome.detail = "document larger than " + std::to_string(maxBytes) + " bytes";
            else if (!(body = eng::FileUtil::ReadFile(file)))
                outcome.detail = "cannot read " + file.string();
        }
        if (body) {
            std::string error;
            if (auto values = ParseDocument(*body, error, &outcome.skipped)) {
                outcome.kind = Outcome::Kind::Fetched;
                outcome.values = std::move(*values);
            } else {
                outcome.detail = error;
            }
        }
        // The token and number are checked on the main thread, just before Finish, so a GiveUp
        // made after this post still wins.
        eng::MainThread::Post([weak, this, outcome = std::move(outcome), id] {
            if (!weak.expired() && id == fetchId_) Finish(outcome);
        });
    });
}

// Ends the running fetch as an error with `why` as its detail. The waiting callbacks run before
// this returns. Returns false when nothing is running.
bool RemoteValuesService::GiveUp(std::string_view why) {
    if (!inFlight_) return false;
    ++fetchId_;  // whatever the running fetch answers later is dropped
    if (cancel_) cancel_->store(true);
    Outcome outcome;
    outcome.detail = std::string(why);
    Finish(outcome);
    return true;
}

// Turns an outcome into info_ and answers everyone waiting. inFlight_ is cleared first, so a
// callback may start the next fetch.
void RemoteValuesService::Finish(const Outcome& outcome) {
    inFlight_ = false;
    const auto now = Now();
    switch (outcome.kind) {
        case Outcome::Kind::Fetched: {
            RemoteValueMap values;
            std::vector<std::string> refused;
            for (const auto& [key, value] : outcome.values) {
                auto declared = declared_.find(key);
                // Keys without a declared kind are kept as the document gives them.
                if (declared == declared_.end()) {
                    values.insert_or_assign(key, value);
                    continue;
                }
                const char* why = "";
                if (auto taken = AsKind(declared->second, value, why)) {
                    values.insert_or_assign(key, std::move(*taken));
                } else {
                    eng::Log::Warning("remote values: '{}' is {}, {}; keeping its last good value", key, Shown(value),
                                      why);
                    refused.push_back(key);
                }
            }
            for (const SkippedValue& skipped : outcome.skipped) {
                eng::Log::Warning("remote values: '{}' is {}, not a bool, number or text; keeping its last good value",
                                  skipped.key, skipped.kind);
                refused.push_back(skipped.key);
            }
            // An empty document, or one with every value refused, counts as a failure. Values
            // staged by an earlier fetch stay ready for Activate.
            if (values.empty()) {
                info_.status = FetchStatus::Failure;
                info_.reason = FetchFailureReason::Error;
                info_.detail = "no usable value";
                eng::Log::Warning(
                    "remote values: the document from {} holds no usable value; keeping the last good values",
                    sourceDescription());
                break;
            }
            // Activate replaces the whole active map, so a refused key must be carried over or it
            // would fall back to its default. With max = 5 active and "abc" sent for a Number, the
            // staged map again holds max = 5. Keys simply absent from the document are not carried
            // over.
            for (const std::string& key : refused) {
                if (auto kept = active_.find(key); kept != active_.end()) values.insert_or_assign(key, kept->second);
            }
            // Replaces values staged earlier but never activated. Getters see no change yet.
            fetched_ = std::move(values);
            info_ = FetchInfo{FetchStatus::Success, FetchFailureReason::None, {}, std::nullopt, now};
            eng::Log::Info("remote values: fetched {} values from {}", fetched_->size(), sourceDescription());
            break;
        }
        case Outcome::Kind::Error:
            info_.status = FetchStatus::Failure;
            info_.reason = FetchFailureReason::Error;
            info_.detail = outcome.detail;
            eng::Log::Warning("remote values: fetch from {} failed ({}); keeping the last good values",
                              sourceDescription(), outcome.detail);
            break;
        case Outcome::Kind::Throttled: {
            std::optional<std::chrono::system_clock::time_point> until;
            // A date already past gives now, so the next fetch is not held back.
            if (outcome.retryAfter) until = HttpClient::ParseRetryAfter(*outcome.retryAfter, now);
            if (!until) {
                if (outcome.retryAfter) {
                    eng::Log::Warning("remote values: unreadable Retry-After '{}'; waiting {} s",
                                      outcome.retryAfter->substr(0, 60), options_.defaultThrottle.count());
                }
                until = now + options_.defaultThrottle;
            }
            // Caps the server's wish: with a maximum of one hour, a Retry-After of 86400 seconds
            // would wait 3600.
            until = std::min(*until, now + options_.maxThrottle);
            info_.status = FetchStatus::Failure;
            info_.reason = FetchFailureReason::Throttled;
            info_.detail = "throttled by the server";
            info_.throttledUntil = until;
            eng::Log::Warning("remote values: {} asks to wait until {}; keeping the last good values",
                              sourceDescription(), IsoTimeUtc(*until));
            break;
        }
    }
    // The list is emptied before the calls, so a callback that fetches again joins a new list
    // instead of changing the one being walked.
    auto callbacks = std::move(waiting_);
    waiting_.clear();
    for (auto& cb : callbacks) cb(info_);
}

// Returns true only when a fetch was staged, so a second call in a row gives false. A failed save
// is logged and does not undo the change.
bool RemoteValuesService::Activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // A moved-from optional still holds a value. Without the reset the next call would activate
    // the emptied map.
    fetched_.reset();
    SaveCache();
    return true;
}

// Replaces the earlier defaults as a whole, without checking kinds.
void RemoteValuesService::SetDefaults(RemoteValueMap defaults) { defaults_ = std::move(defaults); }

// Brings the active values in line with the new kinds: a saved "1" declared as Bool becomes true,
// and one that does not fit is dropped, so its key reads the default. Later documents are checked
// in Finish.
void RemoteValuesService::Declare(std::map<std::string, Kind, std::less<>> kinds) {
    declared_ = std::move(kinds);
    for (auto it = active_.begin(); it != active_.end();) {
        auto declared = declared_.find(it->first);
        const char* why = "";
        std::optional<RemoteValue> taken;
        // For an undeclared key the assignment is not reached, so taken stays empty and the value
        // is kept unchanged.
        if (declared == declared_.end() || (taken = AsKind(declared->second, it->second, why))) {
            if (taken) it->second = std::move(*taken);
            ++it;
            continue;
        }
        eng::Log::Warning("remote values: the saved '{}' is {}, {}; dropped", it->first, Shown(it->second), why);
        it = active_.erase(it);
    }
}

void RemoteValuesService::LoadCache() {
    if (options_.cacheFile.empty()) return;
    const auto text = eng::FileUtil::ReadFile(options_.cacheFile);
    // No readable cache is treated as a normal start, without a warning.
    if (!text) return;
    std::string error;
    auto values = ParseDocument(*text, error);
    if (!values) {
        eng::Log::Warning("remote values: the saved values in {} are unreadable ({}); starting from the defaults",
                          options_.cacheFile.string(), error);
        return;
    }
    active_ = std::move(*values);
}

void RemoteValuesService::SaveCache() const {
    if (options_.cacheFile.empty()) return;
    // By default dump throws on text that is not valid UTF-8. Here the bad bytes are replaced so
    // that saving goes through.
    const std::string text = ToJson(active_).dump(2, ' ', false, json::error_handler_t::replace);
    if (!eng::FileUtil::WriteFileAtomic(options_.cacheFile, text)) {
        eng::Log::Warning("remote values: could not save the active values to {}", options_.cacheFile.string());
    }
}

// Active values hide defaults. The pointer leads into one of the maps, so use it before Activate,
// Declare or SetDefaults can change them.
const RemoteValue* RemoteValuesService::Find(std::string_view key, ValueSource* source) const {
    if (auto it = active_.find(key); it != active_.end()) {
        if (source) *source = ValueSource::Remote;
        return &it->second;
    }
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        if (source) *source = ValueSource::Default;
        return &it->second;
    }
    if (source) *source = ValueSource::Static;
    return nullptr;
}

// Tells where the key is held, even if a getter cannot convert the value found there.
ValueSource RemoteValuesService::SourceOf(std::string_view key) const {
    ValueSource source = ValueSource::Static;
    Find(key, &source);
    return source;
}

// A value that cannot be read as a bool, such as 0.5 or "yes", gives false with a warning. The
// default is not consulted then, as Find has already chosen the active value.
bool RemoteValuesService::GetBool(std::string_view key) const {
    const RemoteValue* v = Find(key, nullptr);
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    if (const auto* d = std::get_if<double>(v)) {
        if (*d == 1) return true;
        if (*d == 0) return false;
    } else {
        const std::string text = Lower(Trim(std::get<std::string>(*v)));
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    eng::Log::Warning("remote values: '{}' is {}, not a bool; reading false", key, Shown(*v));
    return false;
}

// Bools count as 1 and 0, and texts are parsed as a whole. A missing key gives 0 silently, an
// unreadable text 0 with a warning.
double RemoteValuesService::GetDouble(std::string_view key) const {
    const RemoteValue* v = Find(key, nullptr);
    if (!v) return 0;
    if (const auto* d = std::get_if<double>(v)) return *d;
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (auto n = ParseNumber(std::get<std::string>(*v))) return *n;
    eng::Log::Warning("remote values: '{}' is {}, not a number; reading 0", key, Shown(*v));
    return 0;
}

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
long RemoteValuesService::GetLong(std::string_view key) const {
    const double d = std::trunc(GetDouble(key));
    // Casting an out-of-range double is undefined, so the ends are clamped first. With a 64-bit
    // long, LONG_MAX rounds up to 2^63 as a double, hence >= and not >.
    if (d >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    if (d <= static_cast<double>(LONG_MIN)) return LONG_MIN;
    return static_cast<long>(d);
}

// Accepts every kind: true reads "true" and 3.0 reads "3". A missing key gives an empty text.
std::string RemoteValuesService::GetString(std::string_view key) const {
    const RemoteValue* v = Find(key, nullptr);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    if (const auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    return NumberText(std::get<double>(*v));
}

// The set merges keys found in both maps and sorts them. Staged values are not included until
// activated.
std::vector<std::string> RemoteValuesService::Keys() const {
    std::set<std::string> keys;
    for (const auto& [k, v] : active_) keys.insert(k);
    for (const auto& [k, v] : defaults_) keys.insert(k);
    return {keys.begin(), keys.end()};
}

}  // namespace TallowindSDK::services
