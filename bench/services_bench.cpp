// The kit's local services: how fast events are stored, and how long a fetch takes from start to
// values readable on the main thread against a loopback server.
#include "engine/core/MainThread.h"
#include "sdk/services/AnalyticsService.h"
#include "sdk/services/RemoteValuesService.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

namespace {

using namespace TallowindSDK::services;

// Each iteration is one LogEvent call against a database file in a temporary folder. Argument 0
// stores a bare event and argument 1 one with parameters, which are built once before the loop so
// that their construction is not timed.
void BM_StoreEvents(benchmark::State& state) {
    const wt_test::TempFolder dir("bench");
    {
        AnalyticsService::Options options;
        options.storePath = dir / "events.db";
        AnalyticsService analytics(options);
        const auto params = AnalyticsService::ImpressionParams("Platform", "network", "unit", "INTER", 0.01, "USD");
        const bool withParams = state.range(0) != 0;
        for (auto _ : state) {
            bool stored =
                withParams ? analytics.LogEvent("ad_impression", params) : analytics.LogEvent("Step_Wear_item");
            // Using the result keeps the compiler from treating the call's outcome as unneeded.
            benchmark::DoNotOptimize(stored);
        }
        state.SetItemsProcessed(state.iterations());
    }
}
BENCHMARK(BM_StoreEvents)->Arg(0)->Arg(1)->ArgName("params");

void BM_FetchUntilValuesReadable(benchmark::State& state) {
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ads_interval": 30, "enable_flip_ad": true, "show_mrec_MAX": true, "show_open_ads": true,
            "show_open_ads_first_open": false, "resume_ads": true, "hien_qc": true, "mediation_enable_ad": true,
            "enable_doll_house": true, "enable_halloween": true, "enable_skip": true,
            "enable_require_connection": false, "is_new_battle": true, "rating_popup": true,
            "rating_location": 3, "draw_theme": 1})",
                        "application/json");
    });
    // The port is bound before the thread starts, so the address given to the service is already
    // valid, whichever free port was picked.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    {
        RemoteValuesService service;
        service.SetUrl("http://127.0.0.1:" + std::to_string(port) + "/config");
        for (auto _ : state) {
            bool done = false;
            service.Fetch([&](const FetchInfo&) { done = true; });
            // The callback sets a local flag by reference, so the loop must not move on before it
            // has run. Draining here lets work queued for the main thread run, since no engine
            // frame does it.
            while (!done) {
                eng::MainThread::Drain();
                std::this_thread::yield();
            }
            // Activation is timed too, because the value is read only after it.
            service.Activate();
            benchmark::DoNotOptimize(service.GetBool("enable_skip"));
        }
    }
    // Stopping comes before joining: listen_after_bind returns only once the server stops, so the
    // reverse order would wait forever.
    server.stop();
    serving.join();
}
// Wall-clock time, because part of the round trip runs on the server's thread, which this thread's
// CPU time leaves out.
BENCHMARK(BM_FetchUntilValuesReadable)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
