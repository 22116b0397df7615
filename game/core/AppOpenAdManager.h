#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "sdk/services/AdNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class GameManager;

// The app-open advertisement shown while the loading screen is up and on return to the app,
// and the four medium-rectangle operations that turn the home screen's state into requests to
// the mediation front. Kept across scene loads.
class AppOpenAdManager : public Singleton<AppOpenAdManager> {
    ENG_TYPE(AppOpenAdManager)
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static constexpr const char* IS_FIRST_OPEN_KEY = "IsFirstOpen";
    // A loaded advertisement may be shown for this long after its load.
    static constexpr std::chrono::hours EXPIRE_AFTER{4};
    // Game seconds between the return to the foreground and the resume check.
    static constexpr float RESUME_DELAY = 0.5f;
    // The resume check shows nothing below this story number.
    static constexpr int MIN_RESUME_LEVEL = 2;

    // The clock the expiry is measured on; an empty clock is the system clock.
    static void SetClock(Clock clock);
    static TimePoint Now();

    void Fields(eng::FieldVisitor& v) override;

    void InitAOA();
    // Whether an app-open advertisement may show at launch.
    bool CheckCanShow() const;
    void ShowAppOpenAd();
    void LoadAppOpenAd();
    void ShowOpenAdResume();
    void LoadAppOpenAdResume();
    // The app came to the foreground (true) or left it (false).
    void OnAppStateChanged(bool foreground);

    // The home medium rectangle: shown only on the home screen, with the home flag set and the
    // doll house closed; hidden otherwise.
    void ShowMrec(bool isShow);
    void EnableMrec();
    void ShowMrectInStory(bool isShow);
    void HideMrec(bool isShow);

    // An advertisement is loaded, can still be shown and has not expired.
    bool IsAdAvailable() const;
    // The last load has not expired (false before the first load).
    bool IsTimeValid() const;
    bool HasAd() const { return static_cast<bool>(_appOpenAd); }
    TimePoint ExpireTime() const { return _expireTime; }
    bool IsFirstOpen() const { return _isFirstOpen; }
    bool IsInited() const { return _isInited; }
    bool IsDisplayed() const { return _isDisplayed; }
    bool IsShowAdsResume() const { return _isShowAdsResume; }
    bool IsForeground() const { return _isForeground; }
    bool IsResumeCheckPending() const { return resumeCheck_.IsRunning(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class LoadKind { Launch, Resume };

    GameManager* Boot() const;
    bool IsBootLoading() const;
    void CloseLoading();
    std::string UnitId() const;
    void RequestAd(LoadKind kind);
    void OnLoaded(LoadKind kind, std::shared_ptr<TallowindSDK::services::AppOpenAd> ad, const std::string& response);
    void OnLoadFailed(const std::string& error);
    void RegisterAdEvents(const std::shared_ptr<TallowindSDK::services::AppOpenAd>& ad);
    void ForgetAd();
    void ReportPaid(const TallowindSDK::services::AdInfo& info);
    eng::Routine ResumeAfterDelay();
    void ResumeCheck();

    std::string _testUnitId = TallowindSDK::services::AppOpenKit::kTestUnitId;
    std::string AndroidUnitID;
    std::string IOSUnitID;
    eng::Ref<GameManager> _gameManager;
    TimePoint _expireTime{};
    std::shared_ptr<TallowindSDK::services::AppOpenAd> _appOpenAd;
    bool _isAndroid = true;
    bool _isDisplayed = false;
    bool _isShowAdsResume = false;
    bool _isForeground = true;
    bool _isFirstOpen = false;
    bool _isInited = false;

    // When the last successful load happened; a clock behind it counts as expired.
    TimePoint loadedAt_{};
    // Only the newest request's answer is kept; older answers are dropped.
    int loadRequest_ = 0;
    // The advertisement replaced last, kept alive until the next replacement so that one being
    // replaced from inside its own notification is not freed under it.
    std::shared_ptr<TallowindSDK::services::AppOpenAd> retiredAd_;
    eng::RoutineHandle resumeCheck_;
    int appStateListener_ = 0;

    static inline Clock clock_;
};
