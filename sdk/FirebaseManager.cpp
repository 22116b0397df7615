/*
 * Brings up the analytics and remote-values services for one run and copies the listed remote
 * variables into the preference store. Awake posts a check to the main-thread queue; once the
 * services are found, OnDependencies marks the manager ready, sends the queued event names and
 * starts the first fetch. The answer to FetchRemoteData passes through OnFetched, CopyRemoteValues
 * and StoreRemoteValues, and the middle step asks the service once more before anything is stored.
 * Fetch callbacks can arrive after the manager or the services are gone, so both are looked up
 * again on arrival. On a fixed clock the fetches of one frame share a single static deadline.
 */
#include "sdk/FirebaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "sdk/EngineEnd.h"
#include "sdk/KitStartup.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/KitServices.h"
#include "sdk/services/TimeText.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <thread>

namespace TallowindSDK {

namespace {

// All the waiting one frame of a fixed clock may do for remote values, however many fetches it asks.
constexpr std::chrono::seconds kFixedClockFrameWait{2};

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void FirebaseManager::Awake() {
    isReady_ = false;
    // An ending engine skips OnDestroy; the next run must not find the service ready.
    EngineEnd::Add(&isReady_, [] { isReady_ = false; });
    eng::DontDestroyOnLoad(gameObject());
    // Loaded before the dependency check because Initialise and StoreRemoteValues both read the
    // list. Without one the service still starts with its default value, but no kinds are declared
    // and nothing is copied.
    _remoteConfigData = TW_Data::RemoteConfig();
    if (_remoteConfigData)
        TW_Utils::Log("Remote Config setup success");
    else
        TW_Utils::Log("Remote Config not set", LogType::Warning);
    CheckDependencies();
}

void FirebaseManager::OnDestroy() {
    isReady_ = false;  // the next run starts afresh
    TW_Singleton<FirebaseManager>::OnDestroy();
}

void FirebaseManager::CheckDependencies() {
    // app stays empty until the services have been found, so a failed check may be repeated by
    // calling this again, while a successful one is final. The flag keeps two calls before the
    // queue runs from posting two checks.
    if (!app.empty() || dependencyCheckQueued_) return;
    dependencyCheckQueued_ = true;
    eng::MainThread::Post([self = eng::Ref<FirebaseManager>(this)] {
        if (FirebaseManager* manager = self.get()) manager->OnDependencies();
    });
}

void FirebaseManager::OnDependencies() {
    dependencyCheckQueued_ = false;
    eng::Engine* engine = eng::Engine::TryCurrent();
    // Looked up only to word the warning: the engine may hold a KitServices that KitStartup does
    // not report as running.
    services::KitServices* found = engine ? engine->FindService<services::KitServices>() : nullptr;
    services::KitServices* kit = KitStartup::Services();
    if (!kit) {
        const char* status = found ? "UnavailableNotStarted" : "UnavailableMissing";
        TW_Utils::Log(fmt::format("Could not start the analytics services: {}", status), LogType::Warning);
        return;
    }
    // The order matters to listeners: by the time onFirebaseInitSuccess fires, IsReady is true,
    // the queued names have been passed on and the timers run. On a fixed clock Initialise also
    // waits for its fetch, so OnRemoteConfigFetched can fire before the success event.
    app = kit->analytics().sessionId();
    Initialise(*kit);
    LogSession();
    onFirebaseInitSuccess.Invoke();
    KitStartup::ReportCrashesAsFatal(app);
}

void FirebaseManager::Initialise(services::KitServices& kit) {
    // Set before the queue is sent: from here LogEvent sends directly instead of appending to the
    // list that the loop below is walking. FetchRemoteData at the end also refuses to run without
    // it.
    isReady_ = true;
    // The queue is sent once and kept as it is.
    for (const std::string& name : _listTempEventFirebase) SDKManager::AddTrackingEvent(name);
    kit.remoteValues().SetDefaults({{std::string(DRAW_THEME_KEY), DRAW_THEME_DEFAULT}});
    if (_remoteConfigData) {
        std::map<std::string, services::RemoteValuesService::Kind, std::less<>> kinds;
        for (const RemoteConfigData& d : _remoteConfigData->Data()) {
            using Kind = services::RemoteValuesService::Kind;
            if (d.VariableName.empty()) continue;
            // A type that is neither BOOLEAN nor STRING is declared as a number, even an unknown
            // one that StoreRemoteValues later skips.
            const Kind kind = d.Type == DATA_TYPE::BOOLEAN  ? Kind::Bool
                              : d.Type == DATA_TYPE::STRING ? Kind::Text
                                                            : Kind::Number;
            // emplace keeps the first kind of a repeated name, in line with StoreRemoteValues: a
            // name listed as NUMBER and then as STRING is declared a number.
            kinds.emplace(d.VariableName, kind);
        }
        kit.remoteValues().Declare(std::move(kinds));
    }
    kit.analytics().SetSessionTimeout(std::chrono::minutes(30));
    FetchRemoteData();
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(std::string_view key) const {
    return _remoteConfigData ? _remoteConfigData->Find(key) : nullptr;
}

void FirebaseManager::FetchRemoteData() {
    services::KitServices* kit = KitStartup::Services();
    if (!isReady_ || !kit) {
        TW_Utils::Log("Remote values cannot be fetched before the service is ready", LogType::Warning);
        return;
    }
    TW_Utils::Log("Fetching data...");
    // Shared with the callback, which may run long after this function has returned. If the answer
    // comes during Fetch itself, the flag is already true and AwaitOnFixedClock returns at once.
    auto finished = std::make_shared<bool>(false);
    kit->remoteValues().Fetch([self = eng::Ref<FirebaseManager>(this), finished](const services::FetchInfo& info) {
        *finished = true;
        if (FirebaseManager* manager = self.get()) manager->OnFetched(info);
    });
    AwaitOnFixedClock(finished, kit->remoteValues());
}

void FirebaseManager::OnFetched(const services::FetchInfo& info) {
    services::KitServices* kit = KitStartup::Services();
    if (!kit) return;
    // Listeners hear false first, yet the copy at the end still runs, so one failed fetch can be
    // followed by true once the values at hand have been stored.
    if (info.status == services::FetchStatus::Failure) OnRemoteConfigFetched.Invoke(false);
    switch (info.status) {
        case services::FetchStatus::Pending: TW_Utils::Log("Latest Fetch call still pending."); break;
        case services::FetchStatus::Failure:
            if (info.reason == services::FetchFailureReason::Throttled) {
                const std::string until =
                    info.throttledUntil ? services::IsoTimeUtc(*info.throttledUntil) : std::string("an unknown time");
                TW_Utils::Log("Fetch throttled until " + until, LogType::Warning);
            } else if (info.reason == services::FetchFailureReason::Error) {
                TW_Utils::Log("Fetch failed for unknown reason", LogType::Warning);
            }
            break;
        case services::FetchStatus::Success:
            // Has to come before the copy below, which reads the service's values.
            kit->remoteValues().Activate();
            TW_Utils::Log(fmt::format("Remote data loaded and ready (last fetch time {0}).",
                                      info.fetchTime ? services::IsoTimeUtc(*info.fetchTime) : std::string("unknown")));
            break;
        case services::FetchStatus::NoFetchYet: break;
    }
    CopyRemoteValues();
}

void FirebaseManager::CopyRemoteValues() {
    services::KitServices* kit = KitStartup::Services();
    if (!kit) return;
    TW_Utils::Log("==========> Get Remote Config");
    auto finished = std::make_shared<bool>(false);
    // The status of this second answer is ignored: whatever the service holds after Activate is
    // stored, so a failed fetch still ends in a copy. On a fixed clock this request draws on what
    // is left of the same frame's waiting time.
    kit->remoteValues().Fetch([self = eng::Ref<FirebaseManager>(this), finished](const services::FetchInfo&) {
        *finished = true;
        FirebaseManager* manager = self.get();
        services::KitServices* services = KitStartup::Services();
        if (!manager || !services) return;
        services->remoteValues().Activate();
        manager->StoreRemoteValues();
    });
    AwaitOnFixedClock(finished, kit->remoteValues());
}

void FirebaseManager::StoreRemoteValues() {
    services::KitServices* kit = KitStartup::Services();
    if (!kit) return;
    if (!_remoteConfigData) {
        TW_Utils::Log("Remote Config not set", LogType::Warning);
        return;
    }
    const services::RemoteValuesService& remote = kit->remoteValues();
    // Holds views of the list's own names, which outlive the loop. For entries a, b, a the third
    // insert fails and only the first a is stored.
    std::set<std::string_view> stored;
    for (const RemoteConfigData& d : _remoteConfigData->Data()) {
        const std::string& name = d.VariableName;
        // The getters read the first of a name only; a nameless entry is no key.
        if (name.empty() || !stored.insert(name).second) continue;
        switch (d.Type) {
            case DATA_TYPE::BOOLEAN:
                TW_Data::StoreBoolData(name, remote.GetBool(name));
                TW_Utils::Log(fmt::format("Remote Config fetch success! variable: {0}, value: {1}, type Boolean", name,
                                          TrueFalse(TW_Data::GetBoolData(name))));
                break;
            case DATA_TYPE::NUMBER:
                TW_Data::StoreNumberData(name, remote.GetDouble(name));
                TW_Utils::Log(fmt::format("Remote Config fetch success! variable: {0}, value: {1}, type Number", name,
                                          TW_Data::GetIntData(name)));
                break;
            case DATA_TYPE::STRING: {
                const std::string value = remote.GetString(name);
                TW_Data::StoreStringData(name, value);
                TW_Utils::Log("Remote Config fetch success! variable: " + name + ", value: " + value + ", type String");
                break;
            }
            default:
                TW_Utils::Log(fmt::format("Remote Config variable {} has an unknown type {}; not copied", name,
                                          static_cast<int>(d.Type)),
                              LogType::Warning);
                break;
        }
    }
    // Runs after the whole list has been stored, so the game can read any of the copied values.
    // Exceptions stop here, otherwise OnRemoteConfigFetched(true) would not be sent.
    if (onRemoteFetchedForGame) {
        try {
            onRemoteFetchedForGame();
        } catch (const std::exception& e) {
            TW_Utils::Log(fmt::format("the game's remote-values listener failed: {}", e.what()), LogType::Error);
        } catch (...) {
            TW_Utils::Log("the game's remote-values listener failed", LogType::Error);
        }
    }
    OnRemoteConfigFetched.Invoke(true);
}

// Before readiness the name is only queued, and Initialise passes it on later. Once ready, a
// missing service means shutdown, so the event is dropped rather than queued for a flush that will
// not come again.
void FirebaseManager::LogEvent(std::string_view log) {
    if (!isReady_) {
        _listTempEventFirebase.emplace_back(log);
        return;
    }
    services::KitServices* kit = KitStartup::Services();
    if (!kit) {
        TW_Utils::Log(fmt::format("the analytics service has stopped; event {} is dropped", log), LogType::Warning);
        return;
    }
    if (kit->analytics().LogEvent(log)) eng::Log::Info("Analytics event: {}", log);
}

bool FirebaseManager::LogImpression(const ImpressionData& record) {
    services::KitServices* kit = KitStartup::Services();
    if (!isReady_ || !kit) return false;
    const nlohmann::ordered_json params = record.Params();
    // The answer decides only whether a log line is written; the caller gets true once the record
    // has been handed over.
    if (kit->analytics().LogEvent(ImpressionData::EVENT_NAME, params)) {
        // The replace handler swaps invalid UTF-8 in network or unit names for a replacement
        // character; the default handler would throw from dump.
        eng::Log::Info("Analytics event: {} {}", ImpressionData::EVENT_NAME,
                       params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    return true;
}

void FirebaseManager::LogSession() {
    // OnDependencies calls this and so may others; without the flag a second call would send every
    // session event twice.
    if (sessionTimersStarted_) return;
    sessionTimersStarted_ = true;
    for (int minutes : SESSION_MINUTES) StartRoutine(SessionTimer(minutes));
}

eng::Routine FirebaseManager::SessionTimer(int minutes) {
    // Each timer counts from its own start, and all start together: 5 waits 300 seconds and then
    // sends session_5m.
    co_await eng::WaitForSeconds(minutes * 60.0);
    SDKManager::AddTrackingEvent(fmt::format("session_{}m", minutes));
}

void FirebaseManager::AwaitOnFixedClock(const std::shared_ptr<bool>& finished, services::RemoteValuesService& remote) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    // On a running clock the caller simply goes on and the answer arrives in a later frame.
    if (*finished || !engine || !engine->clock().IsFixed()) return;
    const std::uint64_t frame = eng::Time::frameCount();
    // The first fetch of a frame sets the deadline and later ones reuse it: if the first takes 1.5
    // s, the second has 0.5 s left. The engine is compared too, since a new engine can reach the
    // same frame number.
    if (waitEngine_ != engine || waitFrame_ != frame) {
        waitEngine_ = engine;
        waitFrame_ = frame;
        EngineEnd::Add(&waitEngine_, [] { waitEngine_ = nullptr; });  // a later engine may reuse the address
        // Measured in real time, because a fixed clock does not follow the time spent blocking
        // here.
        waitEnd_ = std::chrono::steady_clock::now() + kFixedClockFrameWait;
    }
    // This blocks the main thread, so posted work has to be drained here for an answer delivered
    // that way to arrive. A drained callback may fetch again and re-enter this function; the
    // static deadline bounds the nested wait too. With the time already spent, the body is skipped
    // and the fetch is given up at once.
    while (!*finished && std::chrono::steady_clock::now() < waitEnd_) {
        eng::MainThread::Drain();
        if (!*finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (*finished) return;
    // Given up here, in this frame, and its late answer dropped: a replay ends the same way.
    TW_Utils::Log(fmt::format("a remote-values fetch had no answer within {} s of this frame; going on with the last "
                              "good values",
                              kFixedClockFrameWait.count()),
                  LogType::Warning);
    remote.GiveUp("no answer in time on the fixed clock");
}

}  // namespace TallowindSDK
