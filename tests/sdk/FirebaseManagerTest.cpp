/*
 * Runs the kit's remote values and analytics against a loopback HTTP server and checks what
 * reaches the preference store, the game's callbacks, the log and the event store. A test normally
 * writes its variable list and sets the server's answer, then calls StartKit and steps frames; the
 * first frame completes the services check and brings the first fetch and copy. Later fetches are
 * asked for directly and finish within the call. The kit keeps its state in statics, so each run
 * has to be taken down with EndRun before the next one starts.
 */
#include "sdk/FirebaseManager.h"

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "sdk/KitStartup.h"
#include "sdk/RegisterSdkTypes.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/KitServices.h"
#include "sdk/services/TimeText.h"
#include "tests/sdk/services/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace TallowindSDK {
namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

std::string Kit(const std::string& line) { return std::string(TW_Utils::LOG_PREFIX) + line; }

// The kit on an engine of its own with a fixed clock: a fresh data folder, preference store and
// content root, and the services started against a loopback server whose answer the test sets.
class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::RegisterAssetTypes();
        RegisterSdkTypes();
        // The data folder and the content root are process-wide, so their values are kept before
        // Fresh replaces them and are put back in TearDown.
        savedData_ = eng::DataFolder::Path();
        savedContent_ = eng::Resources::contentRoot();
        server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // A hanging server holds the answer until let go (or longer than any wait of the game).
            const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (hang_ && std::chrono::steady_clock::now() < cap)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The lock is taken after the hanging wait, because holding it during the wait would
            // block Serve and ConfigRequests on the test's thread. It also means that a held
            // request is counted, and its document chosen, only once it is let go.
            std::lock_guard lock(mutex_);
            ++configRequests_;
            res.status = status_;
            if (!retryAfter_.empty()) res.set_header("Retry-After", retryAfter_);
            res.set_content(document_, "application/json");
        });
        server_.Start();
        Fresh("install");
    }
    void TearDown() override {
        // Letting a held answer go comes first; otherwise the handler could keep waiting up to its
        // 30 s cap while the server is being stopped.
        hang_ = false;
        EndRun();
        server_.Stop();
        eng::DataFolder::Init(savedData_);
        eng::Resources::SetContentRoot(savedContent_);
    }
    // Ends a run in dependency order and may be called when nothing is running, as the first Fresh
    // does.
    void EndRun() {
        // The engine goes while the preference store is still set, so its teardown does not run
        // without one.
        engine_.reset();
        ResetKitStatics();
        TW_Data::ResetRemoteConfig();
        // Prefs holds a plain pointer to the store, so it is cleared before the store is
        // destroyed.
        eng::Prefs::SetStore(nullptr);
        store_.reset();
        calls_.clear();
    }
    // A new installation: data folder, preference store and content root of its own.
    void Fresh(const std::string& name) {
        // The old engine and store still belong to the previous folders, so they end before the
        // paths change. The served document and status are left as they were, while the variable
        // list has to be written again for the new content root.
        EndRun();
        eng::DataFolder::Init(tmp_ / name / "data");
        store_ = std::make_unique<eng::PreferenceStore>(tmp_ / name / "data" / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        content_ = tmp_ / name / "content";
        fs::create_directories(content_ / "RemoteConfig");
        eng::Resources::SetContentRoot(content_);
        std::lock_guard lock(mutex_);
        configRequests_ = 0;
    }
    // The callbacks registered by StartKit capture the fixture, so leaving them in these statics
    // would let a later test call into a destroyed one.
    static void ResetKitStatics() {
        FirebaseManager::OnRemoteConfigFetched.RemoveAllListeners();
        FirebaseManager::onFirebaseInitSuccess.RemoveAllListeners();
        FirebaseManager::onRemoteFetchedForGame = nullptr;
        FirebaseManager::Reset();
        SDKManager::Reset();
    }

    // Writes the list as the asset file under the current content root, so it belongs after Fresh
    // and before StartKit. A type other than NUMBER or BOOLEAN is written as STRING.
    void ListVariables(const std::vector<RemoteConfigData>& variables) {
        ojson data = ojson::array();
        for (const RemoteConfigData& d : variables) {
            const char* type = d.Type == DATA_TYPE::NUMBER    ? "NUMBER"
                               : d.Type == DATA_TYPE::BOOLEAN ? "BOOLEAN"
                                                              : "STRING";
            data.push_back({{"VariableName", d.VariableName}, {"Type", type}, {"DefaultValue", d.DefaultValue}});
        }
        const ojson asset{{"type", "TW_RemoteConfig"}, {"_data", data}};
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(content_ / "RemoteConfig" / "RemoteConfigData.json", asset.dump()));
    }
    // Replaces document, status and Retry-After together, so a call with a document alone returns
    // to 200 without the header, even after a failing answer. The lock keeps a request from seeing
    // half of the change.
    void Serve(std::string document, int status = 200, std::string retryAfter = {}) {
        std::lock_guard lock(mutex_);
        document_ = std::move(document);
        status_ = status;
        retryAfter_ = std::move(retryAfter);
    }
    int ConfigRequests() {
        std::lock_guard lock(mutex_);
        return configRequests_;
    }

    // An engine, the services (unless told not to) and the remote-values front, which is not yet
    // ready: its check of the services completes in the first frame.
    FirebaseManager& StartKit(double step = 1.0 / 60.0, bool services = true) {
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(step));
        // Without this call the manager finds no running services, which is the case one of the
        // tests sets up on purpose.
        if (services) KitStartup::Configure(server_.Url("/config"), std::nullopt);
        // Both callbacks append to one list, so a test can check their order as well as their
        // number. They are registered before any frame runs and so record the first fetch too.
        FirebaseManager::onRemoteFetchedForGame = [this] { calls_.push_back("REMOTE_FETCHED"); };
        FirebaseManager::OnRemoteConfigFetched.AddListener(
            [this](bool ok) { calls_.push_back(ok ? "fetched(true)" : "fetched(false)"); });
        return *FirebaseManager::Instance();
    }
    void Frames(int n) { engine_->RunFrames(n); }
    services::KitServices& Services() { return *KitStartup::Services(); }
    // Gives the names in the order in which the event store returns them, limited to one kind of
    // event.
    std::vector<std::string> StoredNames(std::string_view kind = services::kKindAnalytics) {
        std::vector<std::string> names;
        for (const auto& e : Services().analytics().store().All()) {
            if (e.kind == kind) names.push_back(e.name);
        }
        return names;
    }

    services_test::TempDir tmp_;
    services_test::LoopbackServer server_;
    std::unique_ptr<eng::PreferenceStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::string> calls_;  // the game's REMOTE_FETCHED and OnRemoteConfigFetched, in order
    fs::path content_, savedData_, savedContent_;

    // Guards the answer fields and the request counter, which the server's handler shares with the
    // test's thread.
    std::mutex mutex_;
    std::string document_ = "{}";
    int status_ = 200;
    std::string retryAfter_;
    int configRequests_ = 0;
    // Atomic because the handler polls it without holding the mutex.
    std::atomic<bool> hang_{false};
};

TEST_F(FirebaseManagerTest, TheCopyStoresEveryListedVariableByItsTypeUnderItsOwnName) {
    ListVariables({{"flag_on", DATA_TYPE::BOOLEAN, "false"},
                   {"flag_off", DATA_TYPE::BOOLEAN, "TRUE"},
                   {"flag_unserved", DATA_TYPE::BOOLEAN, "TRUE"},
                   {"flag_strange", DATA_TYPE::BOOLEAN, "true"},
                   {"interval", DATA_TYPE::NUMBER, "10"},
                   {"below_zero", DATA_TYPE::NUMBER, "0"},
                   {"count_as_text", DATA_TYPE::NUMBER, "0"},
                   {"draw_theme", DATA_TYPE::NUMBER, "5"},
                   {"greeting", DATA_TYPE::STRING, "hello"}});
    // The document mixes values of the right type, values that can be converted, one that cannot,
    // and a key that is not listed. flag_unserved and draw_theme are left out to show what the
    // copy stores for a listed variable the server does not send.
    Serve(R"({"flag_on": true, "flag_off": false, "flag_strange": "maybe", "interval": 30.9, "below_zero": -7.9,
              "count_as_text": "12", "greeting": "bonjour", "unlisted": true})");
    eng::Log::Capture log;
    StartKit();

    // A fresh install reads the list's defaults until the copy.
    EXPECT_FALSE(FirebaseManager::IsReady());
    EXPECT_TRUE(TW_Data::GetBoolData("flag_unserved")) << "\"TRUE\" as a default";
    EXPECT_EQ(TW_Data::GetIntData("interval"), 10);

    Frames(1);
    ASSERT_TRUE(FirebaseManager::IsReady());
    EXPECT_EQ(calls_, (std::vector<std::string>{"REMOTE_FETCHED", "fetched(true)"}));

    // The held alternative picks the getter: an int is read back with GetInt, which covers
    // booleans stored as 0 or 1, and a string with GetString.
    struct Case {
        const char* key;
        std::variant<int, std::string> stored;
    };
    // Numbers are cut toward zero: 30.9 becomes 30 and -7.9 becomes -7, where rounding down would
    // give -8. The text "12" is accepted as a number, but "maybe" is no boolean and leaves 0. The
    // list's own defaults play no part in the copy: draw_theme ends as 1 although the list says 5,
    // and flag_unserved as 0 although it says "TRUE".
    const Case cases[] = {
        {"flag_on", 1},
        {"flag_off", 0},
        {"flag_unserved", 0},  // the service's static default
        {"flag_strange", 0},
        {"interval", 30},
        {"below_zero", -7},
        {"count_as_text", 12},
        {"draw_theme", 1},  // the in-code default
        {"greeting", std::string("bonjour")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key must exist before its value is compared, so a getter's fallback cannot pass for
        // a stored value; -99 is a fallback that no case expects.
        ASSERT_TRUE(eng::Prefs::HasKey(c.key));
        if (const int* i = std::get_if<int>(&c.stored))
            EXPECT_EQ(eng::Prefs::GetInt(c.key, -99), *i);
        else
            EXPECT_EQ(eng::Prefs::GetString(c.key), std::get<std::string>(c.stored));
    }
    EXPECT_TRUE(TW_Data::GetBoolData("flag_on"));
    EXPECT_FALSE(TW_Data::GetBoolData("flag_off"));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 30);
    EXPECT_FALSE(eng::Prefs::HasKey("unlisted")) << "only listed variables are copied";

    // The logged values are the converted ones, so interval appears as 30 and not as the served
    // 30.9.
    for (const char* line : {"Remote Config setup success", "Fetching data...", "==========> Get Remote Config",
                             "Remote Config fetch success! variable: flag_on, value: True, type Boolean",
                             "Remote Config fetch success! variable: flag_off, value: False, type Boolean",
                             "Remote Config fetch success! variable: interval, value: 30, type Number",
                             "Remote Config fetch success! variable: greeting, value: bonjour, type String"}) {
        EXPECT_TRUE(log.Contains(Kit(line))) << line;
    }
    EXPECT_TRUE(log.ContainsPart("Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(log.ContainsPart("'flag_strange'")) << "a value of the wrong kind is named in the log";
}

TEST_F(FirebaseManagerTest, AKeyTheListDoesNotNameWarnsAndReadsFalseWhateverTheStoreHolds) {
    ListVariables({{"interval", DATA_TYPE::NUMBER, "10"}});
    StartKit();
    Frames(1);
    // The store is given a 1 on purpose: a getter that went straight to it would return true and 1
    // instead of false and 0.
    eng::Prefs::SetInt("unlisted", 1);
    eng::Log::Capture log;
    EXPECT_FALSE(TW_Data::GetBoolData("unlisted"));
    EXPECT_EQ(TW_Data::GetIntData("unlisted"), 0);
    // One warning comes from each of the two getters; the capture was opened after start-up, so
    // earlier lines are not counted.
    EXPECT_EQ(log.Count(Kit("Fetching Remote Config Data Key unlisted not found!")), 2u);
    EXPECT_EQ(FirebaseManager::Instance()->GetRemoteConfigData("unlisted"), nullptr);
    ASSERT_NE(FirebaseManager::Instance()->GetRemoteConfigData("interval"), nullptr);
}

TEST_F(FirebaseManagerTest, WithoutTheVariableListNothingIsCopiedAndTheGameIsNotTold) {
    // A good document is served but no list file is written, so the missing copy can only be due
    // to the list. The manager still becomes ready, since readiness does not depend on having
    // variables.
    Serve(R"({"interval": 30})");
    eng::Log::Capture log;
    StartKit();
    Frames(3);
    EXPECT_TRUE(FirebaseManager::IsReady());
    EXPECT_GT(ConfigRequests(), 0) << "the service still fetches";
    EXPECT_TRUE(calls_.empty()) << "no REMOTE_FETCHED, no OnRemoteConfigFetched(true)";
    EXPECT_GE(log.Count(Kit("Remote Config not set")), 2u) << "at start-up and at the copy";
    EXPECT_FALSE(eng::Prefs::HasKey("interval"));
}

TEST_F(FirebaseManagerTest, EveryFetchOutcomeIsLoggedAndTheCopyStillRuns) {
    struct Case {
        const char* name;
        int status;
        const char* retryAfter;
        // After a failed fetch the order is fetched(false), then REMOTE_FETCHED and fetched(true).
        // The final true therefore reports that the copy ran, not that the server answered well.
        std::vector<std::string> calls;
        int storedFlag;  // "flag" after the copy: the served false, or the static default
        const char* line;
    };
    // The 200 case stores the served true as 1. The two failures happen on a fresh install with no
    // earlier good value, so the copy stores 0, not the "TRUE" of the list.
    const Case cases[] = {
        {"served", 200, "", {"REMOTE_FETCHED", "fetched(true)"}, 1, "Remote data loaded and ready (last fetch time "},
        {"server error",
         500,
         "",
         {"fetched(false)", "REMOTE_FETCHED", "fetched(true)"},
         0,
         "Fetch failed for unknown reason"},
        {"throttled", 429, "120", {"fetched(false)", "REMOTE_FETCHED", "fetched(true)"}, 0, "Fetch throttled until "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets folders named after its status, so no value fetched in an earlier case
        // can serve as the last good one. It also sets the request counter to zero, which the
        // throttled case relies on.
        Fresh(std::to_string(c.status));
        ListVariables({{"flag", DATA_TYPE::BOOLEAN, "TRUE"}});
        // The body is the same in each case, so a stored 0 shows that the body of an error answer
        // is not used.
        Serve(R"({"flag": true})", c.status, c.retryAfter);
        eng::Log::Capture log;
        StartKit();
        Frames(1);
        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(eng::Prefs::GetInt("flag", -1), c.storedFlag);
        EXPECT_TRUE(log.ContainsPart(Kit(c.line)));
        if (c.status == 429) {
            // The end of the throttling is known only at run time, so the full log line is rebuilt
            // from the service's own value instead of standing in the table.
            const auto& until = Services().remoteValues().LastFetch().throttledUntil;
            ASSERT_TRUE(until.has_value());
            EXPECT_TRUE(log.Contains(Kit("Fetch throttled until " + services::IsoTimeUtc(*until))));
            EXPECT_EQ(ConfigRequests(), 1) << "the copy's fetch does not ask a server that throttles";
        }
    }
}

TEST_F(FirebaseManagerTest, ALaterFetchCopiesNewValuesAndAFailedOneKeepsTheLastGood) {
    ListVariables({{"flag", DATA_TYPE::BOOLEAN, "false"}, {"interval", DATA_TYPE::NUMBER, "1"}});
    Serve(R"({"flag": false, "interval": 30})");
    FirebaseManager& manager = StartKit();
    Frames(1);
    ASSERT_EQ(eng::Prefs::GetInt("interval"), 30);

    Serve(R"({"flag": true, "interval": 45.5})");
    // The fetch and the copy are both finished when this returns, so the new values are read
    // without stepping a frame; 45.5 is stored as 45.
    manager.FetchRemoteData();
    EXPECT_TRUE(TW_Data::GetBoolData("flag"));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 45);

    Serve("gone", 503);
    calls_.clear();
    manager.FetchRemoteData();
    // The copy still runs after the 503, but it writes the last good values again. That leaves
    // true and 45, unlike a fresh install, where a failure ends in 0.
    EXPECT_EQ(calls_, (std::vector<std::string>{"fetched(false)", "REMOTE_FETCHED", "fetched(true)"}));
    EXPECT_TRUE(TW_Data::GetBoolData("flag"));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 45);
}

TEST_F(FirebaseManagerTest, AHangingServerHoldsAFixedClockFrameAtMostTwoSecondsAndItsLateAnswerIsNeverTaken) {
    ListVariables({{"interval", DATA_TYPE::NUMBER, "1"}});
    Serve(R"({"interval": 30})");
    FirebaseManager& manager = StartKit();
    // The frame's 2 s may have started with a wait inside this frame, so the lower bound counts from
    // before it: on a busy machine the frame itself can take a good part of a second.
    const auto frameStart = std::chrono::steady_clock::now();
    // This first fetch is answered promptly and leaves 30 as the value that must survive the hang.
    Frames(1);
    ASSERT_EQ(eng::Prefs::GetInt("interval"), 30);

    // Both waits of the fetch (the fetch and the copy) share one frame's 2 s.
    Serve(R"({"interval": 45})");
    // Set after the good fetch, so just the requests from here on are held.
    hang_ = true;
    calls_.clear();
    const auto start = std::chrono::steady_clock::now();
    manager.FetchRemoteData();
    const auto end = std::chrono::steady_clock::now();
    EXPECT_GE(end - frameStart, std::chrono::milliseconds(2000));
    // Two separate waits of 2 s would take at least 4 s, so staying under 2.9 s shows that the
    // fetch and the copy share one limit, with some room for a slow machine.
    EXPECT_LT(end - start, std::chrono::milliseconds(2900));
    EXPECT_EQ(calls_, (std::vector<std::string>{"fetched(false)", "REMOTE_FETCHED", "fetched(true)"}));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 30);

    // The answer that comes after the frame gave up is dropped, however the threads ran.
    hang_ = false;
    // The handler looks at hang_ every 5 ms, so 100 ms gives the held answer with 45 time to
    // arrive before the next frames run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    calls_.clear();
    // These frames are the chance for a late answer to be taken; the value staying at 30 with no
    // callback shows that it was not.
    Frames(3);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(TW_Data::GetIntData("interval"), 30);

    // A later frame waits afresh and takes a prompt answer.
    Serve(R"({"interval": 50})");
    // The new document says 50, so a late 45 could not be mistaken for this answer.
    manager.FetchRemoteData();
    EXPECT_EQ(calls_, (std::vector<std::string>{"REMOTE_FETCHED", "fetched(true)"}));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 50);
}

TEST_F(FirebaseManagerTest, ADocumentWithNothingUsableOrOfTheWrongKindsLeavesTheCopiedValues) {
    ListVariables({{"flag", DATA_TYPE::BOOLEAN, "false"}, {"interval", DATA_TYPE::NUMBER, "1"}});
    Serve(R"({"flag": true, "interval": 30})");
    FirebaseManager& manager = StartKit();
    Frames(1);
    ASSERT_EQ(eng::Prefs::GetInt("interval"), 30);

    // Builds valid JSON in which flag is an array nested 2000 levels deep, a test of the parser's
    // depth as well as of the type.
    std::string nested = R"({"flag": )";
    for (int i = 0; i < 2000; ++i) nested += '[';
    for (int i = 0; i < 2000; ++i) nested += ']';
    nested += "}";
    // The second document has text that is neither a boolean nor a number. In the third, 7 is no
    // boolean and 1e308 is a number far beyond the range of int. After each one the stored true
    // and 30 must still stand.
    for (const std::string& doc : {nested, std::string(R"({"flag": "abc", "interval": "abc"})"),
                                   std::string(R"({"flag": 7, "interval": 1e308})")}) {
        // The trace is cut to 40 characters because the nested document is over 4000 long.
        SCOPED_TRACE(doc.substr(0, 40));
        Serve(doc);
        manager.FetchRemoteData();
        EXPECT_TRUE(TW_Data::GetBoolData("flag"));
        EXPECT_EQ(TW_Data::GetIntData("interval"), 30);
    }
    // A usable value is taken; the refused one beside it keeps its last good value.
    Serve(R"({"flag": false, "interval": "abc"})");
    // Values are judged key by key: flag changes to false while interval, again "abc", stays at
    // 30.
    manager.FetchRemoteData();
    EXPECT_FALSE(TW_Data::GetBoolData("flag"));
    EXPECT_EQ(TW_Data::GetIntData("interval"), 30);
}

TEST_F(FirebaseManagerTest, EventsLoggedBeforeReadinessAreSentInOrderOnceItComes) {
    ListVariables({{"flag", DATA_TYPE::BOOLEAN, "false"}});
    std::vector<bool> readyAtInit;
    FirebaseManager& manager = StartKit();
    // Recording the flag inside the callback checks two things at once: it is called a single
    // time, and IsReady is already true by then.
    FirebaseManager::onFirebaseInitSuccess.AddListener([&] { readyAtInit.push_back(FirebaseManager::IsReady()); });
    for (const char* name : {"Step_Choose_Doll", "start_level_1", "Start_story_1"}) SDKManager::AddTrackingEvent(name);
    // StartKit runs no frame, so the three events are still waiting in the manager's queue.
    EXPECT_TRUE(StoredNames().empty());

    Frames(1);
    EXPECT_EQ(readyAtInit, std::vector<bool>{true});
    // Logged after readiness, this event goes out without joining the queue, which is why the
    // queue below still has 3 entries while 4 names are stored.
    SDKManager::AddTrackingEvent("Step_Flip_Page");
    Frames(1);
    EXPECT_EQ(StoredNames(),
              (std::vector<std::string>{"Step_Choose_Doll", "start_level_1", "Start_story_1", "Step_Flip_Page"}));
    EXPECT_EQ(manager.ListTempEventFirebase().size(), 3u) << "the queue is kept as it was";
}

TEST_F(FirebaseManagerTest, WithoutTheServicesNothingStartsUntilTheyRun) {
    ListVariables({{"flag", DATA_TYPE::BOOLEAN, "false"}});
    Serve(R"({"flag": true})");
    eng::Log::Capture log;
    int inits = 0;
    FirebaseManager& manager = StartKit(1.0 / 60.0, /*services=*/false);
    FirebaseManager::onFirebaseInitSuccess.AddListener([&] { ++inits; });
    SDKManager::AddTrackingEvent("Step_Choose_Doll");
    Frames(3);
    EXPECT_FALSE(FirebaseManager::IsReady());
    EXPECT_TRUE(log.Contains(Kit("Could not start the analytics services: UnavailableMissing")));
    EXPECT_EQ(ConfigRequests(), 0);
    EXPECT_EQ(inits, 0);
    // The event is kept, not lost, while the services are absent; it is sent further down once
    // they run.
    EXPECT_EQ(manager.ListTempEventFirebase(), std::vector<std::string>{"Step_Choose_Doll"});

    services::ServiceSettings settings;
    settings.remoteConfigUrl = server_.Url("/config");
    // Starts the services on the running engine by hand, in place of the KitStartup call that
    // StartKit left out.
    engine_->Service<services::KitServices>().Start(settings);
    manager.CheckDependencies();
    manager.CheckDependencies();  // asked twice, checked once
    // The check asked for above completes in this frame. One init call and one stored event show
    // that the second request started nothing again.
    Frames(1);
    EXPECT_TRUE(FirebaseManager::IsReady());
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Step_Choose_Doll"});
    EXPECT_EQ(eng::Prefs::GetInt("flag"), 1);
}

TEST_F(FirebaseManagerTest, PlayTimeEventsFollowGameTimeOnlyAndEndAfterThirtyMinutes) {
    ListVariables({{"flag", DATA_TYPE::BOOLEAN, "false"}});
    // A quarter second is exact in binary, so the summed game time does not drift over thousands
    // of frames, and the 1 s margins below are four frames wide.
    constexpr double kStep = 0.25;
    StartKit(kStep);
    Frames(1);
    // Steps on scaled time, so it would never end while the time scale is 0.
    auto stepToGameTime = [&](double t) {
        while (eng::Time::timeAsDouble() < t) Frames(1);
    };
    auto sessionEvents = [&] {
        std::vector<std::string> names;
        for (const std::string& n : StoredNames()) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            if (n.rfind("session_", 0) == 0) names.push_back(n);
        }
        return names;
    };

    std::vector<std::string> expected;
    for (int minutes : FirebaseManager::SESSION_MINUTES) {
        SCOPED_TRACE(minutes);
        stepToGameTime(minutes * 60.0 - 1.0);
        EXPECT_EQ(sessionEvents(), expected) << "not before its minute";
        if (minutes == 10) {
            // Ten minutes paused count for nothing.
            eng::Time::SetTimeScale(0);
            // The pause begins one second before minute 10 and is measured in unscaled time, the
            // one that still advances. If paused time counted, the event would come about a second
            // into these 600.
            const double resumeAt = eng::Time::unscaledTimeAsDouble() + 600.0;
            while (eng::Time::unscaledTimeAsDouble() < resumeAt) Frames(1);
            EXPECT_EQ(sessionEvents(), expected) << "nothing while paused";
            // Time has to run again before the next stepToGameTime, which waits for game time to
            // move.
            eng::Time::SetTimeScale(1);
        }
        stepToGameTime(minutes * 60.0 + 1.0);
        // The list grows with each pass, so every comparison also shows that earlier events were
        // not sent a second time.
        expected.push_back("session_" + std::to_string(minutes) + "m");
        EXPECT_EQ(sessionEvents(), expected);
    }
    // Another 35 minutes of game time pass, enough for a restarted count to show up as repeated
    // events.
    stepToGameTime(65 * 60.0);
    EXPECT_EQ(sessionEvents(), expected) << "nothing after the 30-minute event";
}

}  // namespace
}  // namespace TallowindSDK
