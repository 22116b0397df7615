#include "sdk/services/AnalyticsService.h"
#include "sdk/services/HttpClient.h"
#include "sdk/services/RemoteValuesService.h"

#include "ServiceTestSupport.h"
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

extern char** environ;

namespace {

using namespace TallowindSDK::services;
using ojson = nlohmann::ordered_json;
using services_test::PumpUntil;
using services_test::TempDir;

#ifdef WT_DEV_SERVICES_BINARY
const char* const kProgram = WT_DEV_SERVICES_BINARY;
#else
const char* const kProgram = "";
#endif

// The program as a child process.
class DevServices : public services_test::DevServicesProcess {
public:
    explicit DevServices(std::vector<std::string> args) : DevServicesProcess(kProgram, std::move(args)) {}
};

std::string BaseUrl(DevServices& program) {
    const std::string& line = program.ReadyLine();
    std::smatch m;
    const std::regex ready(R"(listening on (http://127\.0\.0\.1:[0-9]+))");
    if (!std::regex_match(line, m, ready)) {
        ADD_FAILURE() << "unexpected first line: '" << line << "'";
        return {};
    }
    return m[1];
}

HttpResponse Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return HttpClient::Perform(r);
}
HttpResponse Post(const std::string& url, const std::string& body) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers = {"Content-Type: application/json"};
    return HttpClient::Perform(r);
}

class DevServicesProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kProgram)) FAIL() << "build the dev-services target first: " << kProgram;
    }
};

TEST_F(DevServicesProgram, ServesTheDocumentAsEditedAndCollectsEachBatchOnce) {
    TempDir dir;
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "config.json", R"({"enable_skip": false})"));
    DevServices program({"--config", (dir / "config.json").string(), "--port", "0"});
    ASSERT_GT(program.pid(), 0);
    const std::string base = BaseUrl(program);
    ASSERT_FALSE(base.empty());

    auto config = Get(base + "/config");
    ASSERT_TRUE(config.success()) << config.errorText;
    EXPECT_EQ(config.body, R"({"enable_skip": false})");
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir / "config.json", R"({"enable_skip": true, "ads_interval": 45})"));
    EXPECT_EQ(Get(base + "/config").body, R"({"enable_skip": true, "ads_interval": 45})") << "read on every request";

    const std::string batch = R"({"batch": "b-1", "events": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]})";
    auto first = Post(base + "/events", batch);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(ojson::parse(first.body)["duplicate"], false);
    EXPECT_EQ(ojson::parse(Post(base + "/events", batch).body)["duplicate"], true);
    EXPECT_EQ(Post(base + "/events", "not json").status, 400);
    EXPECT_EQ(Post(base + "/events", R"({"events": []})").status, 400);
    const ojson listed = ojson::parse(Get(base + "/events").body);
    EXPECT_EQ(listed["batches"], 1);
    EXPECT_EQ(listed["events"], ojson::parse(R"([{"id": 1, "name": "a", "batch": "b-1"},
                                                 {"id": 2, "name": "b", "batch": "b-1"}])"));

    // The services themselves against it.
    RemoteValuesService remote;
    ASSERT_TRUE(remote.SetUrl(base + "/config"));
    std::optional<FetchInfo> fetched;
    remote.Fetch([&](const FetchInfo& info) { fetched = info; });
    ASSERT_TRUE(PumpUntil([&] { return fetched.has_value(); }));
    ASSERT_EQ(fetched->status, FetchStatus::Success);
    ASSERT_TRUE(remote.Activate());
    EXPECT_TRUE(remote.GetBool("enable_skip"));
    EXPECT_EQ(remote.GetLong("ads_interval"), 45);

    AnalyticsService::Options options;
    options.storePath = dir / "events.db";
    options.collectorUrl = base + "/events";
    AnalyticsService analytics(options);
    ASSERT_TRUE(analytics.LogEvent("Step_Choose_Doll"));
    ASSERT_TRUE(analytics.LogAttributionEvent("af_inters_displayed"));
    ASSERT_TRUE(PumpUntil([&] { return analytics.store().PendingCount() == 0; }));
    const ojson after = ojson::parse(Get(base + "/events").body);
    ASSERT_EQ(after["events"].size(), 4u);
    EXPECT_EQ(after["events"][2]["name"], "Step_Choose_Doll");
    EXPECT_EQ(after["events"][2]["session"], analytics.sessionId());
    EXPECT_EQ(after["events"][3]["kind"], "attribution");

    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(DevServicesProgram, ThrottlesWithRetryAfterWhenAsked) {
    DevServices program({"--throttle", "7"});
    const std::string base = BaseUrl(program);
    ASSERT_FALSE(base.empty());
    const auto answer = Get(base + "/config");
    EXPECT_EQ(answer.status, 429);
    EXPECT_EQ(answer.retryAfter.value_or(""), "7");

    const auto now = std::chrono::system_clock::from_time_t(1700000000);
    RemoteValuesService::Options options;
    options.clock = [now] { return now; };
    RemoteValuesService remote(options);
    ASSERT_TRUE(remote.SetUrl(base + "/config"));
    std::optional<FetchInfo> fetched;
    remote.Fetch([&](const FetchInfo& info) { fetched = info; });
    ASSERT_TRUE(PumpUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->reason, FetchFailureReason::Throttled);
    EXPECT_EQ(fetched->throttledUntil, now + std::chrono::seconds(7));
    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(DevServicesProgram, RefusesBadArgumentsWithItsUsage) {
    const std::vector<std::vector<std::string>> cases = {{"--port", "70000"}, {"--port", "12x"}, {"--throttle", "-1"},
                                                         {"--delay", "soon"}, {"--bogus", "1"},  {"--config"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        DevServices program(args);
        EXPECT_EQ(program.Wait(), 2);
    }
}

}  // namespace
