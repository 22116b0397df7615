#include "sdk/services/RemoteValuesService.h"

#include "ServiceTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

using namespace TallowindSDK::services;
using services_test::LoopbackServer;
using services_test::PumpUntil;
using services_test::TempDir;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

// 2015-10-21T07:00:00Z
const Clock::time_point kNow = Clock::from_time_t(1445410800);

// The callback runs inside PumpUntil's drain on the calling thread, so the captured local needs no
// lock. When the wait runs out the result stays empty and the test is marked failed, but execution
// continues.
std::optional<FetchInfo> FetchAndWait(RemoteValuesService& service) {
    std::optional<FetchInfo> result;
    service.Fetch([&](const FetchInfo& info) { result = info; });
    if (!PumpUntil([&] { return result.has_value(); })) ADD_FAILURE() << "the fetch never finished";
    return result;
}

// Captures the pointer, not the time, so a test moves the service's clock by assigning to its own
// variable. That variable has to outlive the service, which is why the tests declare it first.
RemoteValuesService::Options FixedClock(Clock::time_point* now) {
    RemoteValuesService::Options o;
    o.clock = [now] { return *now; };
    return o;
}

// Every way a fetch can end, each after a good fetch whose values must survive a failure.
TEST(RemoteValuesFetch, EndsAsTheServerAnswersAndFailuresKeepTheLastGoodValues) {
    LoopbackServer http;
    auto& s = http.server();
    auto json = [](const char* body) {
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    auto status = [](int code, const char* retryAfter) {
        return [code, retryAfter](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            if (retryAfter) res.set_header("Retry-After", retryAfter);
            res.set_content("{}", "application/json");
        };
    };
    s.Get("/good", json(R"({"flag": true, "n": 30.9, "s": "x", "kept": "old"})"));
    s.Get("/next", json(R"({"flag": false, "n": 7, "s": "y", "kept": [1]})"));
    s.Get("/error", status(500, nullptr));
    s.Get("/html", json("<html>not json</html>"));
    s.Get("/array", json("[1, 2, 3]"));
    const std::string huge(1024 * 1024 + 1, ' ');
    s.Get("/huge", [&](const httplib::Request&, httplib::Response& res) { res.set_content(huge, "application/json"); });
    s.Get("/huge-stream", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, ' ');
            if (offset >= 2 * 1024 * 1024)
                sink.done();
            else
                sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    std::mutex hangMutex;
    std::condition_variable hangCv;
    bool released = false;
    s.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(hangMutex);
        hangCv.wait_for(lock, seconds(30), [&] { return released; });
        res.set_content("{}", "application/json");
    });
    s.Get("/throttle-seconds", status(429, "120"));
    s.Get("/throttle-date", status(429, "Wed, 21 Oct 2015 07:28:00 GMT"));
    s.Get("/throttle-bare", status(429, nullptr));
    s.Get("/throttle-junk", status(429, "soon"));
    s.Get("/throttle-far", status(429, "99999999999"));
    http.Start();
    struct Release {
        std::mutex& m;
        std::condition_variable& cv;
        bool& flag;
        ~Release() {
            {
                std::lock_guard lock(m);
                flag = true;
            }
            cv.notify_all();
        }
    } release{hangMutex, hangCv, released};

    struct Case {
        const char* path;
        FetchStatus status;
        FetchFailureReason reason;
        const char* detail;                  // found in the failure's reason
        std::optional<seconds> throttleFor;  // from kNow
    };
    const Case cases[] = {
        {"/next", FetchStatus::Success, FetchFailureReason::None, "", std::nullopt},
        {"/error", FetchStatus::Failure, FetchFailureReason::Error, "HTTP 500", std::nullopt},
        {"/html", FetchStatus::Failure, FetchFailureReason::Error, "not JSON", std::nullopt},
        {"/array", FetchStatus::Failure, FetchFailureReason::Error, "not a JSON object", std::nullopt},
        {"/huge", FetchStatus::Failure, FetchFailureReason::Error, "larger than 1048576", std::nullopt},
        {"/huge-stream", FetchStatus::Failure, FetchFailureReason::Error, "larger than 1048576", std::nullopt},
        {"/hang", FetchStatus::Failure, FetchFailureReason::Error, "timed out", std::nullopt},
        {"/missing", FetchStatus::Failure, FetchFailureReason::Error, "HTTP 404", std::nullopt},
        {"/throttle-seconds", FetchStatus::Failure, FetchFailureReason::Throttled, "", seconds(120)},
        {"/throttle-date", FetchStatus::Failure, FetchFailureReason::Throttled, "", seconds(28 * 60)},
        {"/throttle-bare", FetchStatus::Failure, FetchFailureReason::Throttled, "", seconds(60)},
        {"/throttle-junk", FetchStatus::Failure, FetchFailureReason::Throttled, "", seconds(60)},
        {"/throttle-far", FetchStatus::Failure, FetchFailureReason::Throttled, "", seconds(86400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Clock::time_point now = kNow;
        RemoteValuesService::Options options = FixedClock(&now);
        options.totalTimeoutMs = 300;
        RemoteValuesService service(options);
        ASSERT_TRUE(service.SetUrl(http.Url("/good")));
        ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
        ASSERT_TRUE(service.Activate());

        eng::Log::Capture log;
        ASSERT_TRUE(service.SetUrl(http.Url(c.path)));
        const std::optional<FetchInfo> info = FetchAndWait(service);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->status, c.status);
        EXPECT_EQ(info->reason, c.reason);
        EXPECT_NE(info->detail.find(c.detail), std::string::npos) << info->detail;
        EXPECT_EQ(service.LastFetch().status, c.status);
        ASSERT_TRUE(info->fetchTime);
        EXPECT_EQ(*info->fetchTime, kNow);  // the good fetch's
        if (c.throttleFor) {
            ASSERT_TRUE(info->throttledUntil);
            EXPECT_EQ(*info->throttledUntil - kNow, *c.throttleFor);
        }

        if (c.status == FetchStatus::Success) {
            EXPECT_TRUE(service.Activate());
            EXPECT_FALSE(service.GetBool("flag"));
            EXPECT_EQ(service.GetLong("n"), 7);
            EXPECT_EQ(service.GetString("s"), "y");
            EXPECT_EQ(service.GetString("kept"), "old");  // an array is no value: the last good one stays
            EXPECT_TRUE(log.ContainsPart("'kept' is an array"));
        } else {
            EXPECT_FALSE(service.Activate());
            EXPECT_TRUE(service.GetBool("flag"));
            EXPECT_DOUBLE_EQ(service.GetDouble("n"), 30.9);
            EXPECT_EQ(service.GetString("s"), "x");
            EXPECT_TRUE(log.ContainsPart("keeping the last good values")) << "failures are logged";
        }
    }
}

TEST(RemoteValuesFetch, WhileThrottledTheServerIsNotAskedUntilTheTimeHasPassed) {
    LoopbackServer http;
    // Atomic because the handler runs on the server's threads while the test reads and writes
    // these from its own.
    std::atomic<int> hits{0};
    std::atomic<bool> throttle{true};
    http.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        if (throttle) {
            res.status = 429;
            res.set_header("Retry-After", "30");
        }
        // The body is valid even with status 429, so the first fetch can only fail because of the
        // status.
        res.set_content(R"({"enable_skip": true})", "application/json");
    });
    http.Start();
    Clock::time_point now = kNow;
    RemoteValuesService service(FixedClock(&now));
    ASSERT_TRUE(service.SetUrl(http.Url("/config")));

    EXPECT_EQ(FetchAndWait(service)->reason, FetchFailureReason::Throttled);
    // From here the server would answer well, so a throttled result at 29 s must come from the
    // deadline the service remembers. The unchanged hit count confirms that no request went out.
    throttle = false;
    now = kNow + seconds(29);
    const auto early = FetchAndWait(service);
    EXPECT_EQ(early->status, FetchStatus::Failure);
    EXPECT_EQ(early->reason, FetchFailureReason::Throttled);
    EXPECT_EQ(hits.load(), 1);

    // The end of the period is inclusive: exactly 30 s after the refusal the server may be asked
    // again.
    now = kNow + seconds(30);
    EXPECT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
    EXPECT_EQ(hits.load(), 2);
    ASSERT_TRUE(service.Activate());
    EXPECT_TRUE(service.GetBool("enable_skip"));
}

TEST(RemoteValuesFetch, IsPendingUntilTheMainThreadTakesTheAnswerAndJoinsFetchesAskedMeanwhile) {
    LoopbackServer http;
    std::atomic<int> hits{0};
    http.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(R"({"a": 1})", "application/json");
    });
    http.Start();
    RemoteValuesService service;
    ASSERT_TRUE(service.SetUrl(http.Url("/config")));
    EXPECT_EQ(service.LastFetch().status, FetchStatus::NoFetchYet);

    int done = 0;
    // Both callbacks add to the count only on success, so reaching 2 means that each caller got
    // the good answer, while the single hit shows that they shared one request.
    service.Fetch([&](const FetchInfo& info) { done += info.status == FetchStatus::Success; });
    service.Fetch([&](const FetchInfo& info) { done += info.status == FetchStatus::Success; });
    // Nothing drains the main thread between Fetch and these checks, so the state must still be
    // pending even if the server has already answered.
    EXPECT_EQ(service.LastFetch().status, FetchStatus::Pending);
    EXPECT_EQ(done, 0) << "callbacks only run on the main thread's turn";
    ASSERT_TRUE(PumpUntil([&] { return done == 2; }));
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(service.LastFetch().status, FetchStatus::Success);
}

TEST(RemoteValuesFetch, OnlyHttpAndHttpsAddressesAreUsed) {
    LoopbackServer http;
    http.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"a": true})", "application/json");
    });
    http.Start();
    RemoteValuesService service;
    ASSERT_TRUE(service.SetUrl(http.Url("/config")));
    for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/config", "gopher://x", "127.0.0.1/config", "",
                            "http://", "http://exa mple.com/"}) {
        SCOPED_TRACE(bad);
        eng::Log::Capture log;
        EXPECT_FALSE(service.SetUrl(bad));
        EXPECT_TRUE(log.ContainsPart("only http and https addresses"));
    }
    EXPECT_EQ(FetchAndWait(service)->status, FetchStatus::Success) << "the last good address stays";
}

TEST(RemoteValuesFetch, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
    TempDir dir;
    // The certificate is its own issuer, so no trusted root vouches for it, although it names the
    // very address being contacted.
    ASSERT_TRUE(services_test::WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem"));
    httplib::SSLServer tls((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"a": true})", "application/json");
    });
    // Binding before the thread starts makes the port known here, without waiting for the serving
    // loop.
    const int port = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { tls.listen_after_bind(); });
    // Destroying a joinable std::thread ends the program, so every exit, a failed ASSERT included,
    // has to pass through here. The stop comes before the join because the thread stays in its
    // listening loop until told to leave.
    struct Stop {
        httplib::SSLServer& s;
        std::thread& t;
        ~Stop() {
            s.stop();
            t.join();
        }
    } stop{tls, serving};

    // The server does answer a client that skips the check...
    httplib::SSLClient trusting("127.0.0.1", port);
    trusting.enable_server_certificate_verification(false);
    auto answer = trusting.Get("/config");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    // ...and the service does not skip it.
    RemoteValuesService service;
    ASSERT_TRUE(service.SetUrl("https://127.0.0.1:" + std::to_string(port) + "/config"));
    const auto info = FetchAndWait(service);
    EXPECT_EQ(info->status, FetchStatus::Failure);
    EXPECT_EQ(info->reason, FetchFailureReason::Error);
    // The detail must mention the certificate, so a fetch that failed for an unrelated reason,
    // such as a refused connection, does not pass.
    EXPECT_NE(info->detail.find("certificate"), std::string::npos) << info->detail;
    EXPECT_FALSE(service.Activate());
}

TEST(RemoteValuesFetch, ANetworkDownEndsAsAFailureWithItsReason) {
    RemoteValuesService service;
    ASSERT_TRUE(service.SetUrl("http://127.0.0.1:" + std::to_string(services_test::UnusedPort()) + "/config"));
    const auto info = FetchAndWait(service);
    EXPECT_EQ(info->status, FetchStatus::Failure);
    EXPECT_EQ(info->reason, FetchFailureReason::Error);
    EXPECT_FALSE(info->detail.empty());
    // No fetch has ever succeeded on this service, so there is no time to report, unlike a failure
    // that follows a good fetch.
    EXPECT_FALSE(info->fetchTime);
}

// Conversions of typed reads, and where values come from when the document leaves a key out.
TEST(RemoteValuesRead, TypedReadsConvertSensiblyAndFallBackToDefaults) {
    TempDir dir;
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", R"({
        "yes": true, "no": false, "num": 30.9, "neg": -2.5, "one": 1, "zero": 0, "big": 1e30,
        "upper": "TRUE", "digits": "12", "word": "abc", "empty": ""})"));
    RemoteValuesService service;
    service.SetDocumentFile(dir / "doc.json");
    // "num" is also in the document, which shows the order of precedence: it reads 5 from the
    // defaults now and 30 once the document is activated. The other two exist only here.
    service.SetDefaults({{"draw_theme", 1.0}, {"num", 5.0}, {"text_default", std::string("hi")}});
    ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);

    // Before activation only the defaults apply.
    EXPECT_EQ(service.GetLong("num"), 5);
    EXPECT_FALSE(service.GetBool("yes"));
    ASSERT_TRUE(service.Activate());
    EXPECT_FALSE(service.Activate()) << "nothing new to activate";

    struct Case {
        const char* key;
        bool asBool;
        long asLong;
        double asDouble;
        const char* asString;
        ValueSource source;
    };
    // Numbers lose their fraction toward zero as longs, 30.9 to 30 and -2.5 to -2, and 1e30 stops
    // at LONG_MAX. Of the numbers, 1 reads as true but 30.9 does not. Text is accepted as a bool
    // regardless of case and as a number when it holds digits, so "12" gives 12 but is no bool.
    const Case cases[] = {
        {"yes", true, 1, 1, "true", ValueSource::Remote},
        {"no", false, 0, 0, "false", ValueSource::Remote},
        {"num", false, 30, 30.9, "30.9", ValueSource::Remote},  // not a bool: logged, false
        {"neg", false, -2, -2.5, "-2.5", ValueSource::Remote},
        {"one", true, 1, 1, "1", ValueSource::Remote},
        {"zero", false, 0, 0, "0", ValueSource::Remote},
        {"big", false, LONG_MAX, 1e30, "1e+30", ValueSource::Remote},
        {"upper", true, 0, 0, "TRUE", ValueSource::Remote},
        {"digits", false, 12, 12, "12", ValueSource::Remote},
        {"word", false, 0, 0, "abc", ValueSource::Remote},
        {"empty", false, 0, 0, "", ValueSource::Remote},
        {"draw_theme", true, 1, 1, "1", ValueSource::Default},
        {"text_default", false, 0, 0, "hi", ValueSource::Default},
        {"absent", false, 0, 0, "", ValueSource::Static},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(service.GetBool(c.key), c.asBool);
        EXPECT_EQ(service.GetLong(c.key), c.asLong);
        EXPECT_DOUBLE_EQ(service.GetDouble(c.key), c.asDouble);
        EXPECT_EQ(service.GetString(c.key), c.asString);
        EXPECT_EQ(service.SourceOf(c.key), c.source);
    }
    eng::Log::Capture log;
    // The returned false looks the same as a real one; only the log tells that the text could not
    // be converted.
    EXPECT_FALSE(service.GetBool("word"));
    EXPECT_TRUE(log.ContainsPart("'word' is \"abc\", not a bool"));
}

TEST(RemoteValuesRead, ActivatedValuesOutliveTheServiceAndABrokenCacheFallsBackToDefaults) {
    TempDir dir;
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", R"({"enable_skip": true, "ads_interval": 45})"));
    RemoteValuesService::Options options;
    options.cacheFile = dir / "cache.json";
    {
        RemoteValuesService service(options);
        service.SetDocumentFile(dir / "doc.json");
        ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
        ASSERT_TRUE(service.Activate());
    }
    {
        // Gets no address, document or defaults and never fetches, so whatever it returns was
        // saved by the activation above.
        RemoteValuesService next(options);  // a launch without network
        EXPECT_TRUE(next.GetBool("enable_skip"));
        EXPECT_EQ(next.GetLong("ads_interval"), 45);
    }
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(options.cacheFile, "{ broken"));
    // Starts before the service is built, so that a complaint raised during construction is caught
    // as well.
    eng::Log::Capture log;
    RemoteValuesService broken(options);
    EXPECT_FALSE(broken.GetBool("enable_skip"));
    EXPECT_TRUE(log.ContainsPart("saved values"));
}

TEST(RemoteValuesPublished, TheGamesDocumentDefinesEveryListedVariableWithItsType) {
    const std::filesystem::path content = WT_TEST_CONTENT_DIR;
    RemoteValuesService service;
    service.SetDocumentFile(content / "data/RemoteConfig/published.json");
    ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
    ASSERT_TRUE(service.Activate());

    const auto asset = eng::FileUtil::ReadFile(content / "RemoteConfig/RemoteConfigData.json");
    ASSERT_TRUE(asset);
    const auto listed = nlohmann::json::parse(*asset)["_data"];
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(listed.empty());
    // Types are checked on the raw JSON because the service's getters convert: a number written as
    // text, "12", would read as 12 and hide the mistake.
    const auto document = nlohmann::json::parse(*eng::FileUtil::ReadFile(content / "data/RemoteConfig/published.json"));
    for (const auto& variable : listed) {
        const std::string name = variable["VariableName"];
        SCOPED_TRACE(name);
        ASSERT_TRUE(document.contains(name));
        EXPECT_EQ(service.SourceOf(name), ValueSource::Remote);
        const std::string type = variable["Type"];
        // NUMBER accepts integers only, so 30.9 would fail here. A type other than BOOLEAN and
        // NUMBER has to be stored as a string.
        const bool typed = type == "BOOLEAN"  ? document[name].is_boolean()
                           : type == "NUMBER" ? document[name].is_number_integer()
                                              : document[name].is_string();
        EXPECT_TRUE(typed) << type;
    }
    for (const char* on : {"enable_doll_house", "enable_halloween", "enable_skip", "enable_flip_ad"}) {
        EXPECT_TRUE(service.GetBool(on)) << on;
    }
    EXPECT_GT(service.GetLong("ads_interval"), 3) << "the ad break subtracts 3 s";
    EXPECT_GE(service.GetLong("rating_location"), 1);
}

TEST(RemoteValuesPublished, AMissingOrBrokenDocumentFailsAndKeepsTheValues) {
    TempDir dir;
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", R"({"a": true})"));
    RemoteValuesService service;
    service.SetDocumentFile(dir / "doc.json");
    ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
    ASSERT_TRUE(service.Activate());

    const std::string big(1024 * 1024 + 1, ' ');
    // The second entry points into big, which therefore has to stay alive for the whole loop.
    const std::pair<const char*, const char*> cases[] = {{"{ not json", "not JSON"}, {big.c_str(), "larger than"}};
    for (const auto& [text, reason] : cases) {
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", text));
        const auto info = FetchAndWait(service);
        EXPECT_EQ(info->status, FetchStatus::Failure);
        EXPECT_NE(info->detail.find(reason), std::string::npos) << info->detail;
        // The activated value must survive each bad document in turn; the file is overwritten in
        // place while the service keeps the same path.
        EXPECT_FALSE(service.Activate());
        EXPECT_TRUE(service.GetBool("a"));
    }
    // A file that cannot be read is reported differently from one with bad content, and it too
    // leaves the activated value alone.
    service.SetDocumentFile(dir / "gone.json");
    EXPECT_NE(FetchAndWait(service)->detail.find("cannot read"), std::string::npos);
    EXPECT_TRUE(service.GetBool("a"));
}

// Declared keys take only values of their kind; the rest, and a document with nothing usable,
// leave the last good values and the saved copy alone.
TEST(RemoteValuesDeclared, RefusedValuesKeepTheLastGoodOnesAndNeverReachTheSavedCopy) {
    TempDir dir;
    RemoteValuesService::Options options;
    options.cacheFile = dir / "cache.json";
    RemoteValuesService service(options);
    using Kind = RemoteValuesService::Kind;
    service.Declare({{"flag", Kind::Bool}, {"n", Kind::Number}, {"s", Kind::Text}});
    service.SetDocumentFile(dir / "doc.json");
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", R"({"flag": true, "n": 30, "s": "x"})"));
    ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
    ASSERT_TRUE(service.Activate());
    const std::string good = *eng::FileUtil::ReadFile(options.cacheFile);

    std::string nested = "{\"flag\": ";
    for (int i = 0; i < 5000; ++i) nested += '[';
    for (int i = 0; i < 5000; ++i) nested += ']';
    nested += "}";
    const std::string nothingUsable[] = {
        nested, R"({"flag": "maybe", "n": "abc", "s": 5})", R"({"n": 1e308})", R"({"n": -3000000000, "flag": 2})", "{}",
    };
    for (const std::string& doc : nothingUsable) {
        SCOPED_TRACE(doc.substr(0, 60));
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", doc));
        const auto info = FetchAndWait(service);
        EXPECT_EQ(info->status, FetchStatus::Failure);
        EXPECT_FALSE(service.Activate());
        EXPECT_TRUE(service.GetBool("flag"));
        EXPECT_EQ(service.GetLong("n"), 30);
        EXPECT_EQ(service.GetString("s"), "x");
        EXPECT_EQ(*eng::FileUtil::ReadFile(options.cacheFile), good);
    }

    // One usable value is taken and a refused one keeps its last good value; a key the document
    // leaves out is not defined any more.
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "doc.json", R"({"flag": false, "n": "abc"})"));
    ASSERT_EQ(FetchAndWait(service)->status, FetchStatus::Success);
    ASSERT_TRUE(service.Activate());
    EXPECT_FALSE(service.GetBool("flag"));
    EXPECT_EQ(service.GetLong("n"), 30);
    EXPECT_EQ(service.SourceOf("s"), ValueSource::Static);
    const auto saved = nlohmann::json::parse(*eng::FileUtil::ReadFile(options.cacheFile));
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"flag": false, "n": 30})"));

    // A saved copy written before the keys were declared loses what does not fit.
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(options.cacheFile, R"({"flag": "yes", "n": 12, "s": "y"})"));
    RemoteValuesService next(options);
    next.Declare({{"flag", Kind::Bool}, {"n", Kind::Number}, {"s", Kind::Text}});
    EXPECT_EQ(next.SourceOf("flag"), ValueSource::Static);
    EXPECT_EQ(next.GetLong("n"), 12);
}

}  // namespace
