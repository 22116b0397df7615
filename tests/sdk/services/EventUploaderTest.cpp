#include "sdk/services/AnalyticsService.h"
#include "sdk/services/EventUploader.h"

#include "ServiceTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

namespace {

using namespace TallowindSDK::services;
using ojson = nlohmann::ordered_json;
using services_test::LoopbackServer;
using services_test::PumpUntil;
using services_test::TempDir;
using std::chrono::milliseconds;

// A collector that keeps every batch once, by id, and can fail its first answers after storing
// (an acknowledgement lost on the way back).
class Collector {
public:
    explicit Collector(int port = 0, int failAnswers = 0) : http_(port), failAnswers_(failAnswers) {
        http_.server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            const ojson body = ojson::parse(req.body, nullptr, false);
            std::lock_guard lock(mutex_);
            ++posts_;
            const std::string batch = body.value("batch", "");
            batchOfPost_.push_back(batch);
            if (batches_.emplace(batch, body["events"]).second) {
                for (const auto& e : body["events"]) ++copies_[e["id"].get<std::int64_t>()];
            }
            res.status = failAnswers_ > 0 ? (--failAnswers_, 500) : 200;
        });
        http_.Start();
    }
    std::string Url() const { return http_.Url("/events"); }
    int posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::map<std::int64_t, int> copies() {
        std::lock_guard lock(mutex_);
        return copies_;
    }
    std::map<std::string, ojson> batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    std::vector<std::string> batchOfPost() {
        std::lock_guard lock(mutex_);
        return batchOfPost_;
    }

private:
    LoopbackServer http_;
    std::mutex mutex_;
    int failAnswers_;
    int posts_ = 0;
    std::map<std::string, ojson> batches_;
    std::map<std::int64_t, int> copies_;  // event id -> times stored
    std::vector<std::string> batchOfPost_;
};

AnalyticsService::Options Uploading(const std::filesystem::path& store, const std::string& url) {
    AnalyticsService::Options o;
    o.storePath = store;
    o.sessionId = "sess";
    o.collectorUrl = url;
    o.upload.batchSize = 2;
    o.upload.initialBackoff = milliseconds(1);
    o.upload.maxBackoff = milliseconds(8);
    return o;
}

std::map<std::int64_t, int> OnceEach(std::initializer_list<std::int64_t> ids) {
    std::map<std::int64_t, int> out;
    for (auto id : ids) out[id] = 1;
    return out;
}

TEST(EventUploader, WithTheCollectorDownEventsStayAndOnceItIsUpEachArrivesOnce) {
    TempDir dir;
    const int port = services_test::UnusedPort();
    AnalyticsService analytics(Uploading(dir / "events.db", "http://127.0.0.1:" + std::to_string(port) + "/events"));
    ASSERT_NE(analytics.uploader(), nullptr);
    for (const char* name : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(analytics.LogEvent(name));

    ASSERT_TRUE(PumpUntil([&] { return analytics.uploader()->failures() >= 3; }));
    EXPECT_EQ(analytics.store().PendingCount(), 5u);

    Collector collector(port);
    ASSERT_TRUE(PumpUntil([&] { return analytics.store().PendingCount() == 0 && !analytics.uploader()->busy(); }));
    EXPECT_EQ(collector.copies(), OnceEach({1, 2, 3, 4, 5}));
    EXPECT_EQ(collector.batches().size(), 3u) << "batches of at most 2";
    EXPECT_EQ(analytics.uploader()->failures(), 0);
    for (const auto& e : analytics.AllEventsJson()) EXPECT_TRUE(e["uploaded"].get<bool>());
}

TEST(EventUploader, ABatchWhoseAnswerWasLostIsSentAgainWithTheSameId) {
    TempDir dir;
    Collector collector(0, /*failAnswers=*/2);
    AnalyticsService analytics(Uploading(dir / "events.db", collector.Url()));
    ASSERT_TRUE(analytics.LogEvent("a"));
    ASSERT_TRUE(PumpUntil([&] { return analytics.store().PendingCount() == 0; }));
    const auto posts = collector.batchOfPost();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0], posts[1]);
    EXPECT_EQ(posts[1], posts[2]);
    EXPECT_EQ(collector.copies(), OnceEach({1}));
}

TEST(EventUploader, ABatchLeftByAnEarlierLaunchGoesFirstUnderItsOwnId) {
    TempDir dir;
    {
        EventStore store(dir / "events.db");
        store.Append({1, "earlier", "analytics", "a", ojson::object()});
        store.Append({2, "earlier", "analytics", "b", ojson::object()});
        ASSERT_EQ(store.AssignBatch("earlier-7", 10), 2u);  // sent, but the game stopped before the answer
        store.Append({3, "earlier", "analytics", "c", ojson::object()});
    }
    Collector collector;
    AnalyticsService analytics(Uploading(dir / "events.db", collector.Url()));
    ASSERT_TRUE(PumpUntil([&] { return analytics.store().PendingCount() == 0 && !analytics.uploader()->busy(); }));
    const auto posts = collector.batchOfPost();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], "earlier-7");
    EXPECT_EQ(posts[1], "sess-1");
    EXPECT_EQ(collector.copies(), OnceEach({1, 2, 3}));
}

TEST(EventUploader, BackOffDoublesFromTheFirstWaitUpToTheLongest) {
    const milliseconds s(1000), max(60000);
    const std::pair<int, long> table[] = {{0, 0},     {1, 1000},  {2, 2000},  {3, 4000},  {4, 8000},
                                          {5, 16000}, {6, 32000}, {7, 60000}, {8, 60000}, {1000, 60000}};
    for (const auto& [failures, wait] : table) {
        EXPECT_EQ(EventUploader::BackoffAfter(failures, s, max).count(), wait) << failures;
    }

    // The uploader waits that long after each failure in a row.
    TempDir dir;
    AnalyticsService analytics(
        Uploading(dir / "events.db", "http://127.0.0.1:" + std::to_string(services_test::UnusedPort()) + "/events"));
    ASSERT_TRUE(analytics.LogEvent("a"));
    std::map<int, long> seen;
    ASSERT_TRUE(PumpUntil([&] {
        seen.emplace(analytics.uploader()->failures(), analytics.uploader()->delay().count());
        return analytics.uploader()->failures() >= 6;
    }));
    // Polling may step over a count when the machine is busy; every count seen has its wait.
    const std::map<int, long> expected{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 8}, {6, 8}};
    ASSERT_GE(seen.rbegin()->first, 6);
    for (const auto& [failures, wait] : seen) EXPECT_EQ(wait, expected.at(std::min(failures, 6))) << failures;
    EXPECT_EQ(analytics.store().PendingCount(), 1u);
}

TEST(EventUploader, ACollectorAddressThatIsNotHttpLeavesEventsOnTheDevice) {
    TempDir dir;
    eng::Log::Capture log;
    AnalyticsService analytics(Uploading(dir / "events.db", "file:///tmp/collector"));
    EXPECT_EQ(analytics.uploader(), nullptr);
    EXPECT_TRUE(log.ContainsPart("refusing the collector address"));
    EXPECT_TRUE(analytics.LogEvent("a"));
    EXPECT_EQ(analytics.store().PendingCount(), 1u);
}

TEST(EventUploader, AddressesInLogLinesCarryNoCredentialsOrQuery) {
    TempDir dir;
    eng::Log::Capture log;
    AnalyticsService analytics(Uploading(dir / "events.db", "https://user:hunter2@127.0.0.1:9/events?key=abc123"));
    ASSERT_NE(analytics.uploader(), nullptr);
    EXPECT_TRUE(log.ContainsPart("uploading to https://127.0.0.1:9/events"));
    for (const auto& line : log.texts()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
    }
}

}  // namespace
