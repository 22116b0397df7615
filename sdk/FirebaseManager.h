#pragma once

#include "engine/ui/UiEvent.h"
#include "sdk/ImpressionData.h"
#include "sdk/RemoteConfigData.h"
#include "sdk/TW_RemoteConfig.h"
#include "sdk/TW_Singleton.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK {

namespace services {
class KitServices;
class RemoteValuesService;
struct FetchInfo;
}  // namespace services

// The kit's front to the remote values and the analytics service. At creation it loads the
// variable list, checks that the services are running and, once they are, fetches the remote
// values and copies every listed variable into the preference store under its own name. Analytics
// events logged before the service is ready wait in a list and are sent when it is. Made once per
// run and kept across scene loads. Main thread only.
class FirebaseManager : public TW_Singleton<FirebaseManager> {
    ENG_TYPE(FirebaseManager)
public:
    // The one value given to the service in code.
    static constexpr std::string_view DRAW_THEME_KEY = "draw_theme";
    static constexpr double DRAW_THEME_DEFAULT = 1;
    // Minutes of play after which "session_<n>m" is sent, once per launch.
    static constexpr std::array<int, 6> SESSION_MINUTES = {2, 5, 10, 15, 20, 30};

    // The service has been initialised; stays true for the run and is false again once the
    // engine of that run has ended.
    static bool IsReady() { return isReady_; }

    // The listed variable named key (first match), or nullptr when it is not listed or there is
    // no variable list.
    const RemoteConfigData* GetRemoteConfigData(std::string_view key) const;
    // Fetches, activates and copies every listed variable again.
    void FetchRemoteData();

    // Sends the named event once the service is ready; until then it is queued.
    void LogEvent(std::string_view log);
    // Logs "ad_impression" with the record when the service is ready; false (nothing sent) before.
    bool LogImpression(const ImpressionData& record);
    // Starts the play-time timers (once per launch).
    void LogSession();

    // Checks again whether the services are running; start-up does this once by itself.
    void CheckDependencies();

    // Names logged before the service was ready, in logging order.
    const std::vector<std::string>& ListTempEventFirebase() const { return _listTempEventFirebase; }

    // Called once the service is initialised.
    static inline eng::UiEvent<> onFirebaseInitSuccess;
    // false when a fetch ended with an error; true each time the values have been copied.
    static inline eng::UiEvent<bool> OnRemoteConfigFetched;
    // The game's REMOTE_FETCHED: called after every value is stored and before
    // OnRemoteConfigFetched(true). The kit cannot see the game, so the program binds it.
    static inline std::function<void()> onRemoteFetchedForGame;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDependencies();
    void Initialise(services::KitServices& kit);
    void OnFetched(const services::FetchInfo& info);
    void CopyRemoteValues();
    void StoreRemoteValues();
    eng::Routine SessionTimer(int minutes);
    // On a fixed clock a fetch lands in the frame that asked for it, so runs replay exactly. The
    // fetches of one frame wait at most 2 s together; one still unanswered then is given up as
    // failed (the last good values stay) and its late answer is never taken.
    static void AwaitOnFixedClock(const std::shared_ptr<bool>& finished, services::RemoteValuesService& remote);

    std::string app;  // session of the running services, set once they are available
    std::vector<std::string> _listTempEventFirebase;
    std::shared_ptr<const TW_RemoteConfig> _remoteConfigData;
    bool sessionTimersStarted_ = false;
    bool dependencyCheckQueued_ = false;

    static inline bool isReady_ = false;
    // The frame whose fixed-clock waiting time is being spent, and when it runs out.
    static inline const void* waitEngine_ = nullptr;
    static inline std::uint64_t waitFrame_ = 0;
    static inline std::chrono::steady_clock::time_point waitEnd_{};
};

}  // namespace TallowindSDK
