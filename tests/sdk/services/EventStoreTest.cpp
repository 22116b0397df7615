#include "sdk/services/AnalyticsService.h"
#include "sdk/services/EventStore.h"

#include "ServiceTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <regex>

namespace {

using namespace TallowindSDK::services;
using ojson = nlohmann::ordered_json;
using services_test::TempDir;

AnalyticsService::Options At(const std::filesystem::path& store, std::int64_t* nowMs, std::string session = {}) {
    AnalyticsService::Options o;
    o.storePath = store;
    o.sessionId = std::move(session);
    o.clockMs = [nowMs] { return (*nowMs)++; };
    return o;
}

std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("events.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(entry.path());
        }
    }
    return out;
}

TEST(EventStore, KeepsEveryKindOfEventInOrderWithTimeSessionAndParameters) {
    TempDir dir;
    std::int64_t now = 1700000000000;  // 2023-11-14T22:13:20.000Z
    {
        AnalyticsService analytics(At(dir / "events.db", &now, "session-a"));
        EXPECT_TRUE(analytics.LogEvent("Step_Choose_Doll"));
        EXPECT_TRUE(analytics.LogEvent("ad_impression", AnalyticsService::ImpressionParams(
                                                            "Platform", "network", "unit-1", "INTER", 0.0125, "USD")));
        EXPECT_TRUE(analytics.LogAttributionEvent("af_inters_displayed"));
        EXPECT_TRUE(analytics.LogAttributionEvent("completed_level_3", {{"level", "3"}}));
        EXPECT_TRUE(analytics.LogAdRevenue({"network",
                                            "Mediation",
                                            0.5,
                                            "USD",
                                            {{"ad_unit", "unit-1"}, {"ad_type", "INTER"}, {"placement", "flip"}}}));
    }
    AnalyticsService reopened(At(dir / "events.db", &now, "session-b"));
    const ojson all = reopened.AllEventsJson();
    const ojson expected = ojson::parse(R"([
      {"id": 1, "time": "2023-11-14T22:13:20.000Z", "session": "session-a", "kind": "analytics",
       "name": "Step_Choose_Doll", "params": {}, "uploaded": false},
      {"id": 2, "time": "2023-11-14T22:13:20.001Z", "session": "session-a", "kind": "analytics",
       "name": "ad_impression", "params": {"ad_platform": "Platform", "ad_source": "network",
       "ad_unit_name": "unit-1", "ad_format": "INTER", "value": 0.0125, "currency": "USD"}, "uploaded": false},
      {"id": 3, "time": "2023-11-14T22:13:20.002Z", "session": "session-a", "kind": "attribution",
       "name": "af_inters_displayed", "params": {}, "uploaded": false},
      {"id": 4, "time": "2023-11-14T22:13:20.003Z", "session": "session-a", "kind": "attribution",
       "name": "completed_level_3", "params": {"level": "3"}, "uploaded": false},
      {"id": 5, "time": "2023-11-14T22:13:20.004Z", "session": "session-a", "kind": "ad_revenue",
       "name": "ad_revenue", "params": {"network": "network", "network_type": "Mediation", "revenue": 0.5,
       "currency": "USD", "dictionary": {"ad_unit": "unit-1", "ad_type": "INTER", "placement": "flip"}},
       "uploaded": false}
    ])");
    EXPECT_EQ(all, expected) << all.dump(2);
    EXPECT_EQ(all[1]["params"].dump(), expected[1]["params"].dump()) << "parameters keep their order";
}

// With no collector the store does not grow without end: past the limit the oldest unsent
// events go, with a line that says how many; uploaded ones are kept only up to the limit too.
TEST(EventStore, KeepsABoundedNumberOfUnsentEventsDroppingTheOldest) {
    TempDir dir;
    eng::Log::Capture log;
    {
        EventStore store(dir / "events.db", 10);
        for (int i = 0; i < 25; ++i)
            ASSERT_TRUE(store.Append({1000 + i, "s", "analytics", "e" + std::to_string(i), {}}));
        EXPECT_EQ(store.Count(), 10u);
        const auto events = store.All();
        EXPECT_EQ(events.front().name, "e15");
        EXPECT_EQ(events.back().name, "e24");
        EXPECT_TRUE(
            log.ContainsPart("events: 11 events waited for a collector, past the limit of 10; the oldest 1 "
                             "were dropped"));

        ASSERT_EQ(store.AssignBatch("b1", 10), 10u);
        ASSERT_TRUE(store.MarkUploaded("b1"));
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(store.Append({2000 + i, "s", "analytics", "n" + std::to_string(i), {}}));
        EXPECT_EQ(store.PendingCount(), 10u);
    }
    // A store left too big by an earlier run is trimmed when it opens.
    EventStore big(dir / "events.db", 10000);
    EXPECT_LE(big.Count(), 20u);
    EventStore small(dir / "events.db", 3);
    EXPECT_LE(small.Count(), 6u);
    EXPECT_EQ(small.All().back().name, "n11");
}

TEST(EventStore, EachLaunchHasItsOwnSession) {
    TempDir dir;
    std::int64_t now = 0;
    std::string first, second;
    {
        AnalyticsService a(At(dir / "events.db", &now));
        first = a.sessionId();
        a.LogEvent("one");
    }
    {
        AnalyticsService b(At(dir / "events.db", &now));
        second = b.sessionId();
        b.LogEvent("two");
    }
    const std::regex hex("[0-9a-f]{32}");
    EXPECT_TRUE(std::regex_match(first, hex)) << first;
    EXPECT_TRUE(std::regex_match(second, hex)) << second;
    EXPECT_NE(first, second);
    EventStore store(dir / "events.db");
    const auto events = store.All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].session, first);
    EXPECT_EQ(events[1].session, second);
}

TEST(EventStore, ALongSilenceStartsANewSessionWithinALaunch) {
    TempDir dir;
    std::int64_t now = 0;
    AnalyticsService a(At(dir / "events.db", &now));
    a.SetSessionTimeout(std::chrono::minutes(30));
    const std::string first = a.sessionId();
    a.LogEvent("start");
    now += 29 * 60 * 1000;  // under the time-out: the same session
    a.LogEvent("still here");
    now += 31 * 60 * 1000;  // over it: a new one
    a.LogEvent("back again");
    const std::string second = a.sessionId();
    EXPECT_NE(first, second);
    const auto events = EventStore(dir / "events.db").All();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].session, first);
    EXPECT_EQ(events[1].session, first);
    EXPECT_EQ(events[2].session, second);
}

TEST(EventStore, BadNamesAndParametersAreLoggedAndMadeSafe) {
    TempDir dir;
    std::int64_t now = 0;
    AnalyticsService analytics(At(dir / "events.db", &now, "s"));
    eng::Log::Capture log;

    EXPECT_FALSE(analytics.LogEvent(""));
    EXPECT_TRUE(log.ContainsPart("without a name was not stored"));

    EXPECT_TRUE(analytics.LogEvent(std::string(300, 'x')));
    EXPECT_TRUE(analytics.LogEvent(
        "params",
        ojson{{"ok", "text"}, {"list", {1, 2}}, {"nan", std::nan("")}, {"none", nullptr}, {"n", 3}, {"b", true}}));
    EXPECT_TRUE(analytics.LogEvent("not-object", ojson::array({1, 2})));
    EXPECT_TRUE(analytics.LogAdRevenue({"net", "type", INFINITY, "USD", {}}));
    EXPECT_TRUE(analytics.LogEvent("quote'); DROP TABLE events; --"));

    const auto events = analytics.store().All();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name.size(), AnalyticsService::kMaxNameBytes);
    EXPECT_EQ(events[1].params, (ojson{{"ok", "text"}, {"nan", 0}, {"n", 3}, {"b", true}}));
    EXPECT_EQ(events[2].params, ojson::object());
    EXPECT_EQ(events[3].params["revenue"], 0);
    EXPECT_EQ(events[4].name, "quote'); DROP TABLE events; --");
    for (const char* piece : {"longer than 256 bytes", "'list' of 'params'", "'nan' of 'params' is not a finite",
                              "'none' of 'params'", "'not-object' are not an object", "not a finite number"}) {
        EXPECT_TRUE(log.ContainsPart(piece)) << piece;
    }
}

// Files a store can find in its place; each is set aside as it was and a fresh store opened.
TEST(EventStore, ACorruptStoreIsSetAsideAndAFreshOneOpened) {
    std::string validDb;
    {
        TempDir scratch;
        {
            EventStore seed(scratch / "events.db");
            seed.Append({1, "s", "analytics", "old", ojson::object()});
        }
        validDb = *eng::FileUtil::ReadFile(scratch / "events.db");
    }
    std::string damaged = validDb;
    for (std::size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5 ^ (i & 0xff));

    std::string otherShape;
    {
        TempDir scratch;
        sqlite3* db = nullptr;
        sqlite3_open((scratch / "x.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE events (what TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        otherShape = *eng::FileUtil::ReadFile(scratch / "x.db");
    }

    const std::pair<const char*, std::string> cases[] = {
        {"not a database", "this is not a database, just some text that is long enough"},
        {"damaged pages", damaged},
        {"another program's table", otherShape},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "events.db", bytes));
        eng::Log::Capture log;
        EventStore store(dir / "events.db");
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.ContainsPart("is corrupt")) << what;
        const auto aside = SetAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(*eng::FileUtil::ReadFile(aside[0]) == bytes) << "kept as it was found";

        ASSERT_TRUE(store.Append({5, "s", "analytics", "new", ojson::object()}));
        EventStore again(dir / "events.db");
        ASSERT_EQ(again.Count(), 1u);
        EXPECT_EQ(again.All()[0].name, "new");
    }
}

TEST(EventStore, AStoreThatCannotBeOpenedStillTakesEventsForTheSession) {
    TempDir dir;
    std::filesystem::create_directories(dir / "events.db");  // a folder where the file should be
    eng::Log::Capture log;
    EventStore store(dir / "events.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsPart("will not be kept"));
    EXPECT_TRUE(store.Append({1, "s", "analytics", "a", ojson::object()}));
    EXPECT_EQ(store.Count(), 1u);
}

}  // namespace
