#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK::services {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;                  // sent with POST
    std::vector<std::string> headers;  // "Name: value"
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxResponseBytes = std::size_t{1} << 20;
    const std::atomic<bool>* cancel = nullptr;  // set to abort the transfer
};

struct HttpResponse {
    enum class Error { None, InvalidUrl, Timeout, TooLarge, Cancelled, Network };
    Error error = Error::None;
    std::string errorText;  // why the transfer failed; empty when it did not
    long status = 0;        // HTTP status when an answer arrived
    std::string body;
    std::optional<std::string> retryAfter;  // the Retry-After header, as sent

    bool transferred() const { return error == Error::None; }
    bool success() const { return transferred() && status >= 200 && status < 300; }
};

// Blocking HTTP(S) over libcurl, for worker threads. Only http and https, on the first address
// and on redirects (at most 3; an https address never redirects to plain http). Certificates and
// host names are verified against the system's CA bundle.
class HttpClient {
public:
    static HttpResponse Perform(const HttpRequest& request);

    // An absolute http:// or https:// address with a host.
    static bool IsHttpUrl(std::string_view url);
    // The address without user name, password, query or fragment, for log lines.
    static std::string Redact(std::string_view url);

    // Retry-After as delay-seconds or an HTTP date; nothing when it is neither. A date in the
    // past gives `now`.
    static std::optional<std::chrono::system_clock::time_point> ParseRetryAfter(
        std::string_view value, std::chrono::system_clock::time_point now);
};

}  // namespace TallowindSDK::services
