/*
 * Runs one blocking HTTP request at a time per call on libcurl, and holds the address and
 * Retry-After parsing around it. Addresses go through Split, so the check before a transfer, the
 * check offered to callers and the form used for logs agree on what an address is. Perform lends a
 * Transfer to three callbacks, which collect the body, note Retry-After and watch the cancel flag;
 * afterwards it turns libcurl's result code into the response's own error kinds. Failures come
 * back in the response with a text, not as exceptions of its own.
 */
#include "sdk/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <mutex>

namespace TallowindSDK::services {

namespace {

// call_once makes this cheap to repeat and lets several threads arrive together: the late ones
// wait until libcurl is set up.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlPieces {
    std::string scheme, host, port, path;
};

// Gives an empty string for a part the address lacks. With no flags set, a port shows up only if
// it was written out. The text is libcurl's allocation, so it is copied and handed back to
// curl_free.
std::string TakePiece(CURLU* u, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

std::optional<UrlPieces> Split(std::string_view url) {
    GlobalInit();
    // Spaces, control characters and DEL are turned down before libcurl sees the text; bytes from
    // 0x80 up pass this test.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u) return std::nullopt;
    const std::string copy(url);
    // The flag lets schemes libcurl does not support parse as well, so the callers decide which
    // schemes they accept.
    if (curl_url_set(u.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    UrlPieces pieces{TakePiece(u.get(), CURLUPART_SCHEME), TakePiece(u.get(), CURLUPART_HOST),
                     TakePiece(u.get(), CURLUPART_PORT), TakePiece(u.get(), CURLUPART_PATH)};
    // Callers compare with lower-case names, so HTTPS has to match https.
    std::transform(pieces.scheme.begin(), pieces.scheme.end(), pieces.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pieces;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Lives on the stack of Perform and is valid only while the transfer runs.
struct Transfer {
    HttpResponse* response;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

// A body of exactly maxBytes is accepted. With a limit of 65536 and 60000 bytes held, a chunk of
// 8000 would make 68000, so none of it is kept. Returning less than n shows up as a plain write
// error, and tooLarge is what tells Perform the real reason.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response->body.append(data, n);
    return n;
}

// libcurl passes one header line per call, without a terminating zero, hence the sized view. The
// 12 skipped characters are the length of the Retry-After prefix with its colon.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (StartsWithNoCase(line, "HTTP/")) {
        t->response->retryAfter.reset();  // a new answer (after a redirect) starts
    } else if (StartsWithNoCase(line, "Retry-After:")) {
        t->response->retryAfter = std::string(Trim(line.substr(12)));
    }
    return n;
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK; a null cancel pointer means
// the transfer cannot be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

bool HttpClient::IsHttpUrl(std::string_view url) {
    auto pieces = Split(url);
    return pieces && (pieces->scheme == "http" || pieces->scheme == "https") && !pieces->host.empty();
}

// User name, password, query and fragment are left out; the path stays.
std::string HttpClient::Redact(std::string_view url) {
    auto pieces = Split(url);
    if (!pieces || pieces->host.empty()) return "(not an address)";
    std::string out = pieces->scheme + "://" + pieces->host;
    if (!pieces->port.empty()) out += ":" + pieces->port;
    out += pieces->path.empty() ? "/" : pieces->path;
    return out;
}

// Takes both forms of the header: 120 gives now plus two minutes, and anything not made of digits
// alone is read as a date. Empty or unreadable text gives nothing.
std::optional<std::chrono::system_clock::time_point> HttpClient::ParseRetryAfter(
    std::string_view value, std::chrono::system_clock::time_point now) {
    value = Trim(value);
    if (value.empty()) return std::nullopt;
    if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // Anything past a day is cut to a day; the caller clamps further.
        long long seconds = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // On overflow from_chars leaves seconds at 0, so the error code must be tested too, or a
        // huge number would mean no wait.
        if (ec == std::errc::result_out_of_range || seconds > 86400)
            seconds = 86400;
        else if (ec != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return now + std::chrono::seconds(seconds);
    }
    GlobalInit();
    const std::string copy(value);
    const time_t when = curl_getdate(copy.c_str(), nullptr);
    if (when == -1) return std::nullopt;
    const auto at = std::chrono::system_clock::from_time_t(when);
    // A date already past means now, so the wait is never negative. Dates are not cut to a day
    // here, unlike seconds.
    return at < now ? now : at;
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    HttpResponse response;
    auto pieces = Split(request.url);
    if (!pieces || (pieces->scheme != "http" && pieces->scheme != "https") || pieces->host.empty()) {
        response.error = HttpResponse::Error::InvalidUrl;
        response.errorText = "not an http or https address";
        return response;
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = HttpResponse::Error::Network;
        response.errorText = "libcurl could not start a transfer";
        return response;
    }
    CURL* h = curl.get();
    Transfer transfer{&response, request.maxResponseBytes, false, request.cancel};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_slist* headerList = nullptr;
    for (const std::string& header : request.headers) headerList = curl_slist_append(headerList, header.c_str());
    // libcurl keeps only a pointer to this list, so it has to outlive the transfer.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList, &curl_slist_free_all);

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which do not mix with transfers on worker
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that began on https may not be redirected down to http; one that began on http may
    // move up.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, pieces->scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Stops early when the announced length is over the limit; OnBody covers answers that announce
    // none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "WardrobeTales/0.1");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // libcurl calls OnProgress only with this switched off, so cancelling depends on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The size must be set before the copy, or libcurl would measure the body with strlen and
        // cut it at a zero byte.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    const CURLcode rc = curl_easy_perform(h);
    // Read before looking at rc, because a failed transfer may still have a status: the uploader
    // counts an oversized 2xx as delivered.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // A 404 or 500 also ends here, as a finished transfer; callers judge the status themselves.
    if (rc == CURLE_OK) return response;

    // A partial body is never handed out.
    response.body.clear();
    const std::string detail = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpResponse::Error::TooLarge;
        response.errorText = "answer larger than " + std::to_string(request.maxResponseBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        response.error = HttpResponse::Error::Timeout;
        response.errorText = "timed out (" + detail + ")";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.error = HttpResponse::Error::Cancelled;
        response.errorText = "cancelled";
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_URL_MALFORMAT) {
        // A redirect to a scheme not allowed above ends up here too.
        response.error = HttpResponse::Error::InvalidUrl;
        response.errorText = detail;
    } else {
        response.error = HttpResponse::Error::Network;
        response.errorText = detail;
    }
    return response;
}

}  // namespace TallowindSDK::services
