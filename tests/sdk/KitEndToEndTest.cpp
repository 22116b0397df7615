// The whole game against tools/dev-services on loopback: remote values in, events out.
#include "engine/platform/FileUtil.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "sdk/KitStartup.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/services/EventStore.h"
#include "sdk/services/KitServices.h"
#include "tests/sdk/services/ServiceTestSupport.h"
#include "tests/support/GameHarness.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using ojson = nlohmann::ordered_json;
using namespace TallowindSDK;

#ifdef WT_DEV_SERVICES_BINARY
// Which binary the tests start is fixed when they are compiled, through the build's macro, so
// moving the target means rebuilding the tests.
const char* const kDevServices = WT_DEV_SERVICES_BINARY;
#else
const char* const kDevServices = "";
#endif
#ifdef WT_GAME_BINARY
const char* const kGame = WT_GAME_BINARY;
#else
// Without the macro the path is joined from adjacent string literals, so WT_TEST_BINARY_DIR has to
// be a quoted literal itself.
const char* const kGame = WT_TEST_BINARY_DIR "/app/wardrobe-tales";
#endif

// dev-services as a child process on 127.0.0.1, ended with SIGTERM.
class DevServices : public services_test::DevServicesProcess {
public:
    explicit DevServices(std::vector<std::string> args) : DevServicesProcess(kDevServices, std::move(args)) {}

    // Every event the collector took: {"batches": n, "events": [...]}.
    ojson Collected() const {
        // Each call asks the server afresh. A failed request or a status other than 200 gives an
        // empty event list, so callers count zero events instead of stopping here. Parsing runs
        // with exceptions off, and malformed JSON comes back as a discarded value.
        httplib::Client client("127.0.0.1", port());
        auto res = client.Get("/events");
        if (!res || res->status != 200) return ojson{{"events", ojson::array()}};
        return ojson::parse(res->body, nullptr, false);
    }
};

// Frames of the game, with real time for the upload threads, until pred holds (at most 30 s).
bool RunUntil(GameHarness& game, const std::function<bool()>& pred) {
    // The predicate is tested before the deadline and before a frame, so a condition that already
    // holds costs no frames. The deadline uses the steady clock, because the uploads run in real
    // time and not in game time. The 5 ms sleep gives their threads room between frames.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > cap) return false;
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A multiset keeps repeats, so an event delivered twice shows up in the size, where a set would
// hide it.
std::multiset<std::int64_t> CollectedIds(const DevServices& server) {
    std::multiset<std::int64_t> ids;
    const ojson collected = server.Collected();
    for (const ojson& e : collected["events"]) ids.insert(e["id"].get<std::int64_t>());
    return ids;
}

std::set<std::int64_t> StoredIds(services::EventStore& store) {
    std::set<std::int64_t> ids;
    for (const auto& e : store.All()) ids.insert(e.id);
    return ids;
}

class KitEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so a build without the
        // server reports skipped tests and not failed ones.
        if (!std::filesystem::exists(kDevServices)) GTEST_SKIP() << "build the dev-services target: " << kDevServices;
    }
    services_test::TempDir dir_;
};

TEST_F(KitEndToEnd, TheGameTakesTheServedValuesAndTheCollectorGetsEveryEventOnceAcrossAnOutage) {
    // Every listed variable, none at the value the game ships with.
    const ojson served{{"ads_interval", 45.7},
                       {"enable_flip_ad", false},
                       {"show_mrec_MAX", false},
                       {"show_open_ads", false},
                       {"show_open_ads_first_open", true},
                       {"resume_ads", false},
                       {"hien_qc", false},
                       {"mediation_enable_ad", false},
                       {"enable_doll_house", false},
                       {"enable_halloween", false},
                       {"enable_skip", false},
                       {"enable_require_connection", true},
                       {"is_new_battle", false},
                       {"rating_popup", false},
                       {"rating_location", 7},
                       {"draw_theme", 4}};
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(dir_ / "config.json", served.dump()));
    auto server = std::make_unique<DevServices>(std::vector<std::string>{"--config", (dir_ / "config.json").string()});
    ASSERT_GT(server->port(), 0);
    // The port is kept because the game is told its addresses once, before boot. The second server
    // has to come up on the same port to be found again.
    const int port = server->port();

    GameHarness game;
    // This has to be written before Boot, so that the addresses are already in the data folder
    // when the game starts.
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
        game.dataDir() / "services.json",
        ojson{{"remoteConfigUrl", server->Url("/config")}, {"collectorUrl", server->Url("/events")}}.dump()));
    // The ad network stays in start-up, so no advertising event joins the ones counted here.
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(game.dataDir() / "ads.json", R"({"initLatencyMs": 600000})"));
    ASSERT_TRUE(game.Boot());
    game.Frames(1);
    GameManager* boot = GameManager::Instance();
    ASSERT_NE(boot, nullptr) << "the loading scene holds the boot object";
    int remoteFetched = 0;
    boot->OnRemoteFetched.AddListener([&] { ++remoteFetched; });
    // The fetch travels over a real socket, so its arrival is waited for and not expected on a
    // fixed frame. The count is then checked to be one, which also catches a doubled notification.
    ASSERT_TRUE(game.StepUntil([&] { return remoteFetched > 0; }, 5));
    EXPECT_EQ(remoteFetched, 1);

    const auto variables = TW_Data::RemoteConfig();
    ASSERT_TRUE(variables);
    for (const RemoteConfigData& d : variables->Data()) {
        SCOPED_TRACE(d.VariableName);
        ASSERT_TRUE(served.contains(d.VariableName)) << "the served document names every listed variable";
        // The key's presence is checked apart from its value, so a variable that was never stored
        // is reported as missing and not as a wrong number.
        ASSERT_TRUE(eng::Prefs::HasKey(d.VariableName));
        const ojson& v = served[d.VariableName];
        // Preferences hold these values as integers: true becomes 1, false 0, and a number loses
        // its fraction toward zero. The served 45.7 is expected as 45 and 7 as 7. The fallback of
        // -99 below matches none of them.
        const int expected = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : static_cast<int>(std::trunc(v.get<double>()));
        EXPECT_EQ(eng::Prefs::GetInt(d.VariableName, -99), expected);
    }

    services::KitServices* kit = KitStartup::Services();
    ASSERT_NE(kit, nullptr);
    services::EventStore& store = kit->analytics().store();
    SDKManager::AddTrackingEvent("Step_Choose_Doll");
    SDKManager::PushAFEvent("completed_level_1");
    // Both conditions are needed: a pending count of zero speaks for the store, while busy() tells
    // whether an upload is still under way.
    ASSERT_TRUE(RunUntil(game, [&] { return store.PendingCount() == 0 && !kit->analytics().uploader()->busy(); }));
    const std::multiset<std::int64_t> before = CollectedIds(*server);
    {
        const std::set<std::int64_t> stored = StoredIds(store);
        // Comparing as sets shows that the same ids are on both sides, and the size check adds
        // that none came twice. Received ids 1, 2, 2 against stored 1, 2 would pass the first
        // check but fail the second with 3 against 2.
        EXPECT_EQ(std::set<std::int64_t>(before.begin(), before.end()), stored);
        EXPECT_EQ(before.size(), stored.size()) << "each event once";
        const ojson collected = server->Collected();
        for (const ojson& e : collected["events"]) {
            EXPECT_EQ(e["session"], kit->analytics().sessionId());
        }
    }

    // The collector goes away; what is logged meanwhile waits in the store.
    server->Stop();
    for (const char* name : {"Step_Flip_Page", "Step_Choose_item", "Step_Wear_item"})
        SDKManager::AddTrackingEvent(name);
    // Waiting for a counted failure proves that an upload was tried during the outage. The pending
    // count of 3 then shows that the failed try dropped nothing.
    ASSERT_TRUE(RunUntil(game, [&] { return kit->analytics().uploader()->failures() >= 1; }));
    EXPECT_EQ(store.PendingCount(), 3u);

    // The new process is built before the assignment destroys the old object, so the port is free
    // only because Stop() ran earlier.
    server = std::make_unique<DevServices>(
        std::vector<std::string>{"--config", (dir_ / "config.json").string(), "--port", std::to_string(port)});
    ASSERT_EQ(server->port(), port);
    ASSERT_TRUE(RunUntil(game, [&] { return store.PendingCount() == 0 && !kit->analytics().uploader()->busy(); }));
    const std::multiset<std::int64_t> after = CollectedIds(*server);
    EXPECT_EQ(after.size(), 3u) << "the three held back, each once, and nothing sent before";
    std::set<std::int64_t> all(before.begin(), before.end());
    // The insert fails for an id that is already among those sent before the outage, or that came
    // twice after it. Once the loop ends, the set is the union of both collectors and can be
    // compared with the whole store.
    for (std::int64_t id : after) EXPECT_TRUE(all.insert(id).second) << "event " << id << " reached both collectors";
    EXPECT_EQ(all, StoredIds(store)) << "nothing lost";
}

TEST_F(KitEndToEnd, TheProgramHandsItsCommandLineAddressesToTheKit) {
    if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "build the wardrobe-tales target: " << kGame;
    // The two values cover both conversions: 12.9 has to arrive as 12 and false as 0.
    ASSERT_TRUE(
        eng::FileUtil::WriteFileAtomic(dir_ / "config.json", R"({"ads_interval": 12.9, "enable_skip": false})"));
    DevServices server({"--config", (dir_ / "config.json").string()});
    ASSERT_GT(server.port(), 0);
    const std::filesystem::path data = dir_ / "data";
    // The frame limit makes the program end by itself, and stderr is thrown away so that the
    // captured output can be parsed as one JSON document.
    const std::string cmd = std::string(kGame) + " --headless --frames 10 --fixed-dt 0.02 --seed 1 --data-dir " +
                            data.string() + " --content-dir " + WT_TEST_CONTENT_DIR + " --remote-config " +
                            server.Url("/config") + " --collector " + server.Url("/events") +
                            " --dump-prefs 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    // The pipe is drained to its end before pclose, because a child with more output than the pipe
    // holds would block while the parent waits for it.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ASSERT_EQ(::pclose(p), 0) << out;
    const ojson prefs = ojson::parse(out, nullptr, false);
    // This comes before the lookups because value() throws on anything but an object. In the
    // lookups, a missing key yields -1 and fails the comparison.
    ASSERT_TRUE(prefs.is_object()) << out;
    EXPECT_EQ(prefs.value("ads_interval", -1), 12);
    EXPECT_EQ(prefs.value("enable_skip", -1), 0);
    // The preferences only prove that the config address arrived. The collector address is checked
    // through the line the program logs for it.
    const auto log = eng::FileUtil::ReadFile(data / "wardrobe-tales.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("events: uploading to " + server.Url("/events")), std::string::npos);
}

}  // namespace
