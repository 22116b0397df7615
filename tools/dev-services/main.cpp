// A small local server for trying the game against changed remote values and for tests:
//   GET  /config  the remote-values document, read from --config on every request
//   POST /events  takes an upload batch {"batch": id, "events": [...]}; a batch id seen before is
//                 acknowledged and not stored again
//   GET  /events  {"batches": n, "events": [...]}: every event taken, in arrival order, with its batch
// It listens on 127.0.0.1 only and prints "listening on http://127.0.0.1:PORT" once it accepts.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using ojson = nlohmann::ordered_json;

struct Options {
    std::string config = WT_DEFAULT_REMOTE_VALUES;
    int port = 0;
    long throttleSeconds = -1;  // < 0: off
    long delayMs = 0;
};

// Prints the reason, if there is one, and the usage text. It returns the exit code 2, so main can
// end with "return Usage(...)".
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "dev-services: %s\n", why);
    std::fprintf(stderr,
                 "usage: dev-services [--config FILE] [--port N] [--throttle SECONDS] [--delay MS]\n"
                 "  --config FILE       remote-values document served at GET /config (re-read on each request)\n"
                 "  --port N            port on 127.0.0.1; 0 picks a free one (default)\n"
                 "  --throttle SECONDS  answer GET /config with 429 and Retry-After: SECONDS\n"
                 "  --delay MS          wait this long before every answer\n");
    return 2;
}

// Accepts a whole decimal number within min and max; on failure `out` keeps its value. With a
// range of 0 to 65535, "8080" passes while "", "80x" and "65536" are refused.
bool ParseLong(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Keeps the uploads in memory for the life of the process. httplib runs handlers on several
// threads, so the ids and events are touched only under mutex_.
class Collector {
public:
    // 200 with what happened, or 400 for a body that is not an upload batch.
    int Take(const std::string& body, std::string& answer) {
        // With exceptions turned off, bad JSON gives a discarded value, which the next check turns
        // into a 400.
        ojson doc = ojson::parse(body, nullptr, false);
        // The order matters: each test makes the next lookup valid. An empty events array passes
        // and still uses up its batch id.
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("batch") || !doc["batch"].is_string() ||
            doc["batch"].get<std::string>().empty() || !doc.contains("events") || !doc["events"].is_array()) {
            answer = R"({"ok":false,"error":"expected {\"batch\": id, \"events\": [...]}"})";
            return 400;
        }
        const std::string batch = doc["batch"].get<std::string>();
        // Taken after parsing, so a large body does not hold up other requests. The id and its
        // events go in under the same lock, so List() never shows one without the other.
        std::lock_guard lock(mutex_);
        // insert() reports false for a known id. Sending batch "a" with two events twice answers
        // "stored": 2, then "duplicate": true, and the list still holds two events. Only the id is
        // compared, not the events.
        if (!batches_.insert(batch).second) {
            answer = ojson{{"ok", true}, {"duplicate", true}, {"batch", batch}}.dump();
            return 200;
        }
        for (ojson& e : doc["events"]) {
            // Works on a copy, leaving doc as it was. An event that is not an object is stored
            // without the batch tag; a "batch" key already in an event is overwritten.
            ojson item = e;
            if (item.is_object()) item["batch"] = batch;
            events_.push_back(std::move(item));
        }
        answer = ojson{{"ok", true}, {"duplicate", false}, {"batch", batch}, {"stored", doc["events"].size()}}.dump();
        return 200;
    }

    std::string List() {
        std::lock_guard lock(mutex_);
        return ojson{{"batches", batches_.size()}, {"events", events_}}.dump();
    }

private:
    std::mutex mutex_;
    std::set<std::string> batches_;
    // Starts as an array so that List() prints [] rather than null before the first upload.
    ojson events_ = ojson::array();
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        // Tested before the value check, because help is the one argument that takes no value.
        if (arg == "--help" || arg == "-h") return Usage(nullptr);
        if (!hasValue) return Usage(("missing value for " + arg).c_str());
        const char* next = argv[++i];
        // A number that fails ParseLong falls through to the last branch, so "--port 70000" is
        // reported as a bad argument together with its value.
        if (arg == "--config")
            options.config = next;
        else if (arg == "--port" && ParseLong(next, 0, 65535, value))
            options.port = static_cast<int>(value);
        else if (arg == "--throttle" && ParseLong(next, 0, 86400 * 365, value))
            options.throttleSeconds = value;
        else if (arg == "--delay" && ParseLong(next, 0, 600000, value))
            options.delayMs = value;
        else
            return Usage(("bad argument: " + arg + " " + next).c_str());
    }

    // Signals are taken by one thread that stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must happen before any thread starts, since threads inherit the mask. Otherwise a signal
    // could reach a thread that has it unblocked and end the process at once; blocked, it stays
    // pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    Collector collector;
    server.set_payload_max_length(8 * 1024 * 1024);
    auto pause = [&] {
        if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    };

    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        pause();
        // Zero also throttles, with "Retry-After: 0". The config file is not opened in this case.
        if (options.throttleSeconds >= 0) {
            res.status = 429;
            res.set_header("Retry-After", std::to_string(options.throttleSeconds));
            res.set_content(R"({"ok":false,"error":"throttled"})", "application/json");
            return;
        }
        std::ifstream in(options.config, std::ios::binary);
        if (!in) {
            res.status = 503;
            res.set_content(R"({"ok":false,"error":"the config file cannot be read"})", "application/json");
            std::fprintf(stderr, "dev-services: cannot read %s\n", options.config.c_str());
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Parsed only to print the warning; the client gets the file's bytes unchanged either way.
        if (ojson::parse(text.str(), nullptr, false).is_discarded()) {
            std::fprintf(stderr, "dev-services: %s is not JSON; serving it as it is\n", options.config.c_str());
        }
        res.set_content(text.str(), "application/json");
    });
    server.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        pause();
        std::string answer;
        res.status = collector.Take(req.body, answer);
        res.set_content(answer, "application/json");
    });
    server.Get("/events", [&](const httplib::Request&, httplib::Response& res) {
        pause();
        res.set_content(collector.List(), "application/json");
    });
    // Logs to stderr, which leaves stdout with just the "listening on" line.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "dev-services: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });

    int port = options.port;
    // Binding is separate from listening so that the port the system picked is known in time to be
    // printed.
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port < 0) {
            std::fprintf(stderr, "dev-services: cannot listen on 127.0.0.1\n");
            return 1;
        }
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "dev-services: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    std::printf("listening on http://127.0.0.1:%d\n", port);
    // Output to a pipe is buffered, so without the flush a program waiting to read the port would
    // not see it.
    std::fflush(stdout);
    const bool ok = server.listen_after_bind();
    // Ended by a signal, or the server failed: wake the stopper either way.
    if (stopper.joinable()) {
        // If listening failed without a signal, sigwait would still be waiting and join() would
        // never return. SIGTERM is blocked in that thread, so it wakes sigwait instead of ending
        // the process.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return ok ? 0 : 1;
}
