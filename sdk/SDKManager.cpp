/*
 * Routes game events to two destinations: analytics events go through FirebaseManager, attribution
 * events and ad revenue through the services held by KitStartup. The static calls look up their
 * target each time and drop the event with a warning when it is absent. Only an app-open
 * impression is retried here, by a routine running on this object.
 */
#include "sdk/SDKManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "sdk/FirebaseManager.h"
#include "sdk/KitStartup.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/KitServices.h"

#include <fmt/format.h>

#include <exception>

namespace TallowindSDK {

namespace {

constexpr double kFirstImpressionRetry = 2;

bool TryLogImpression(const ImpressionData& impression) {
    // Asks for readiness as well as an instance, unlike AddTrackingEvent, which hands over its
    // event as soon as an instance exists. A false result means the impression was not logged and
    // may be tried again.
    FirebaseManager* manager = FirebaseManager::IsReady() ? FirebaseManager::Instance() : nullptr;
    return manager && manager->LogImpression(impression);
}

}  // namespace

void SDKManager::Awake() {
    // The attribution service's host is the collector address the services were started with.
    eng::DontDestroyOnLoad(gameObject());
}

void SDKManager::Start() {
    services::KitServices* kit = KitStartup::Services();
    // The services must be running by the time Start is called, since this class makes no later
    // attempt to start the second analytics service.
    if (!kit) {
        TW_Utils::Log(
            "the analytics services are not running; the second analytics service and the ad-revenue "
            "module stay off",
            LogType::Warning);
        return;
    }
    kit->analytics().StartSecondAnalytics();
    TW_Utils::Log("Attribution ad revenue module started");
}

void SDKManager::AddTrackingEvent(std::string_view log) {
    if (FirebaseManager* manager = FirebaseManager::Instance())
        manager->LogEvent(log);
    else
        TW_Utils::Log(fmt::format("no analytics front in this run; event {} is dropped", log), LogType::Warning);
}

bool SDKManager::AddTrackingEventOnce(std::string_view log) {
    // The name doubles as the preference key, so an empty one is refused before the store is
    // touched.
    if (log.empty()) {
        TW_Utils::Log("an event without a name is not sent", LogType::Warning);
        return false;
    }
    // The key is the finished event name, so "Start_story_1" and "Start_story_2" are guarded
    // separately and each can be sent once.
    if (TW_Utils::IntToBool(eng::Prefs::GetInt(log, 0))) return false;
    eng::Prefs::SetInt(log, 1);
    AddTrackingEvent(log);
    return true;
}

void SDKManager::PushAFEvent(std::string_view eventName) {
    services::KitServices* kit = KitStartup::Services();
    // There is no queue on this path: an event pushed before the services run is lost.
    if (!kit) {
        TW_Utils::Log(fmt::format("the attribution service is not running; event {} is dropped", eventName),
                      LogType::Warning);
        return;
    }
    kit->analytics().LogAttributionEvent(eventName, {});
    TW_Utils::Log(fmt::format("af_sendEvent {}", eventName));
}

void SDKManager::ReportAdRevenue(const services::AdRevenueReport& report) {
    services::KitServices* kit = KitStartup::Services();
    if (!kit) {
        TW_Utils::Log(
            fmt::format("the attribution service is not running; revenue from {} is dropped", report.networkName),
            LogType::Warning);
        return;
    }
    kit->analytics().LogAdRevenue(report);
    eng::Log::Info(
        "==> Log ads revenue: NetworkName: {} - NetworkType: {} - Revenue: {} - Currency: {} - Dictionary: {}",
        report.networkName, report.networkType, report.revenue, report.currency,
        AdRevenue::DictionaryText(report.dictionary));
}

void SDKManager::ReportAppOpenPaid(const ImpressionData& impression) {
    try {
        // A miss only starts the routine and does not wait for it, so the revenue report below
        // goes out in the same call.
        if (!TryLogImpression(impression)) StartRoutine(LogImpressionWhenReady(impression));
        ReportAdRevenue(AdRevenue::AppOpen(impression));
    } catch (const std::exception& e) {
        eng::Log::Warning("app-open revenue report failed: {}", e.what());
    } catch (...) {
        eng::Log::Warning("app-open revenue report failed");
    }
}

// The impression is taken by value because the routine resumes long after the caller's reference
// may have ended.
eng::Routine SDKManager::LogImpressionWhenReady(ImpressionData impression) {
    double wait = kFirstImpressionRetry;
    for (;;) {
        co_await eng::WaitForSeconds(wait);
        bool logged = false;
        try {
            logged = TryLogImpression(impression);
        } catch (...) {
            logged = true;  // a report that throws is given up, not retried forever
        }
        if (logged) co_return;
        // The waits run 2, 4, 8 seconds, so tries fall about 2, 6 and 14 seconds after the first
        // miss. The number of tries has no limit; only a logged impression or an exception ends
        // the loop.
        wait *= 2;
    }
}

}  // namespace TallowindSDK
