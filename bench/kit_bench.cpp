// From the kit's start to REMOTE_FETCHED: services up, the remote-values front made, two fetches
// from a server on loopback, every variable copied into the preference store.
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/RegisterSdkTypes.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;
using namespace TallowindSDK;

// A content root listing `count` variables, and a server on 127.0.0.1 serving a value for each.
class Setup {
public:
    // Writes the variable list to disk and has the server bound before returning, so Url() is
    // usable at once.
    explicit Setup(int count) {
        ojson list = ojson::array();
        ojson served = ojson::object();
        for (int i = 0; i < count; ++i) {
            const std::string name = "value_" + std::to_string(i);
            // Kinds cycle by index: 0 is a BOOLEAN served as true, 1 a NUMBER served as 1.5, 2 a
            // STRING served as "text 2", 3 a BOOLEAN again. Each served value differs from its
            // default, so a fetch always brings a change.
            const int kind = i % 3;
            list.push_back({{"VariableName", name},
                            {"Type", kind == 0   ? "BOOLEAN"
                                     : kind == 1 ? "NUMBER"
                                                 : "STRING"},
                            {"DefaultValue", kind == 1 ? "0" : "false"}});
            if (kind == 0)
                served[name] = true;
            else if (kind == 1)
                served[name] = i + 0.5;
            else
                served[name] = "text " + std::to_string(i);
        }
        eng::FileUtil::WriteFileAtomic(dir_ / "content" / "RemoteConfig" / "RemoteConfigData.json",
                                       ojson{{"type", "TW_RemoteConfig"}, {"_data", list}}.dump());
        // Filled before the server thread starts and not changed afterwards, so the handler can
        // read it without a lock.
        document_ = served.dump();
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(document_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        eng::RegisterAssetTypes();
        RegisterSdkTypes();
        eng::Resources::SetContentRoot(dir_ / "content");
    }
    // Stopping comes first because the join waits for the listening call to return. Destroying a
    // thread that is still joinable would end the process.
    ~Setup() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    const fs::path& dir() const { return dir_.path(); }
    bool ok() const { return port_ > 0; }

private:
    wt_test::TempFolder dir_{"kit-bench"};
    std::string document_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

void BM_StartToRemoteFetched(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    Setup setup(static_cast<int>(state.range(0)));
    if (!setup.ok()) {
        state.SkipWithError("no loopback server or scratch folder");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        // Each pass is a cold start on a new folder, store and engine, prepared off the clock.
        state.PauseTiming();
        const fs::path data = setup.dir() / ("run" + std::to_string(run++));
        eng::DataFolder::Init(data);
        auto prefs = std::make_unique<eng::PreferenceStore>(data / "prefs.db");
        // Prefs gets a raw pointer while prefs keeps ownership, so the store is detached below
        // before it is deleted.
        eng::Prefs::SetStore(prefs.get());
        TW_Data::ResetRemoteConfig();
        // The fetches take real time over the loopback, so the engine runs on the real clock.
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::RealClock>());
        bool fetched = false;
        FirebaseManager::onRemoteFetchedForGame = [&] { fetched = true; };
        state.ResumeTiming();

        KitStartup::Configure(setup.Url(), std::nullopt);
        FirebaseManager::Instance();
        SDKManager::Instance();
        // Limits the wait to 10 s. The loop below runs frames without sleeping, so no idle delay
        // is added to the measured time.
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fetched && std::chrono::steady_clock::now() < cap) engine->Frame();

        state.PauseTiming();
        if (!fetched) state.SkipWithError("REMOTE_FETCHED did not come within 10 s");
        // The callback refers to the local fetched, so it is cleared before that goes out of
        // scope, on a timeout too. Teardown then runs from users to resources: engine, singletons,
        // store, and last the folder holding prefs.db.
        FirebaseManager::onRemoteFetchedForGame = nullptr;
        engine.reset();
        FirebaseManager::Reset();
        SDKManager::Reset();
        eng::Prefs::SetStore(nullptr);
        prefs.reset();
        std::error_code ec;
        // The error_code form reports a failed removal without throwing.
        fs::remove_all(data, ec);
        state.ResumeTiming();
        // SkipWithError doesn't leave a range-for loop by itself. Breaking only here means a
        // timed-out pass has been torn down as well.
        if (!fetched) break;
    }
}
BENCHMARK(BM_StartToRemoteFetched)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
