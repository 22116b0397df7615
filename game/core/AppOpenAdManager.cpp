/*
 * Loads and shows app-open ads and passes medium-rectangle requests to the mediation front.
 * InitAOA starts a launch load; RequestAd drops the held ad and numbers the request, and its
 * answer ends in OnLoaded or OnLoadFailed. OnLoaded may show the ad at once by the launch or the
 * resume path, and closing an ad ends the loading screen and loads the next one. A return to the
 * foreground leads to a delayed ResumeCheck. Both paths share _appOpenAd and its load time, so an
 * expired ad causes a new load instead of a show.
 */
#include "game/core/AppOpenAdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "sdk/EngineEnd.h"
#include "sdk/ImpressionData.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/services/KitServices.h"

#include <cmath>
#include <exception>

namespace {

using TallowindSDK::services::AdNetwork;
using TallowindSDK::services::AppOpenAd;

const char* OnOff(bool on) { return on ? "True" : "False"; }

// Null while the kit has no services or no ad network, so callers test the result each time
// instead of keeping it.
AdNetwork* Network() {
    TallowindSDK::services::KitServices* kit = TallowindSDK::KitStartup::Services();
    return kit ? kit->adNetwork() : nullptr;
}

}  // namespace

void AppOpenAdManager::SetClock(Clock clock) { clock_ = std::move(clock); }

AppOpenAdManager::TimePoint AppOpenAdManager::Now() { return clock_ ? clock_() : std::chrono::system_clock::now(); }

void AppOpenAdManager::Fields(eng::FieldVisitor& v) {
    v("AndroidUnitID", AndroidUnitID);
    v("IOSUnitID", IOSUnitID);
    v("_gameManager", _gameManager);
}

void AppOpenAdManager::Awake() {
    instance = this;
    SetValid(true);
    // An ending engine skips OnDestroy: neither this flag nor the full-screen and skip flags this
    // handler sets may reach the next run.
    TallowindSDK::EngineEnd::Add(&IsValid, [] { IsValid = false; });
    TallowindSDK::MediationManager::ForgetRunStateWithEngine();
    AdNetwork* network = Network();
    if (network) {
        network->appOpen().SetRaiseEventsOnMainThread(true);
        eng::Ref<AppOpenAdManager> self(this);
        appStateListener_ = network->OnAppStateChanged.AddListener([self](bool foreground) {
            if (self) self->OnAppStateChanged(foreground);
        });
    }
    eng::DontDestroyOnLoad(gameObject());
    // The key is read before it is set; in the other order no run would count as the first.
    _isFirstOpen = !UserData::CheckUniqueKey(IS_FIRST_OPEN_KEY);
    UserData::SetUniqueKey(IS_FIRST_OPEN_KEY);
    eng::Log::Info("===> AOA Is First Open {}", OnOff(_isFirstOpen));
    if (network)
        network->appOpen().Initialize();
    else
        eng::Log::Error("TW Error: no advertising network is running; app-open advertisements stay off");
}

void AppOpenAdManager::OnDestroy() {
    // An id of 0 means Awake found no network and nothing was registered. The network is looked up
    // again because it may have gone since.
    if (appStateListener_ != 0) {
        if (AdNetwork* network = Network()) network->OnAppStateChanged.RemoveListener(appStateListener_);
        appStateListener_ = 0;
    }
    ForgetAd();
    retiredAd_.reset();
    Singleton<AppOpenAdManager>::OnDestroy();
}

// The object linked in content wins; the singleton is only the fallback, and the result can still
// be null.
GameManager* AppOpenAdManager::Boot() const {
    if (GameManager* boot = _gameManager.get()) return boot;
    return GameManager::Instance();
}

bool AppOpenAdManager::IsBootLoading() const {
    const GameManager* boot = Boot();
    return boot && boot->IsLoading;
}

void AppOpenAdManager::CloseLoading() {
    if (GameManager* boot = Boot()) boot->DoneLoading();
}

std::string AppOpenAdManager::UnitId() const {
    const std::string& unit = _isAndroid ? AndroidUnitID : IOSUnitID;
    return unit.empty() ? _testUnitId : unit;
}

// The range includes the load time and excludes the expiry: an ad loaded at 10:00 is valid until
// just before 14:00, and a clock set back to 9:59 makes it invalid. ForgetAd leaves these times
// alone, so this can be true while no ad is held; IsAdAvailable checks both.
bool AppOpenAdManager::IsTimeValid() const {
    if (loadedAt_ == TimePoint{}) return false;
    const TimePoint now = Now();
    return now >= loadedAt_ && now < _expireTime;
}

bool AppOpenAdManager::IsAdAvailable() const { return _appOpenAd && _appOpenAd->CanShowAd() && IsTimeValid(); }

void AppOpenAdManager::InitAOA() {
    _isInited = true;
#if defined(__APPLE__)
    _isAndroid = false;
#else
    _isAndroid = true;
#endif
    LoadAppOpenAd();
}

// On a first open both settings must be on; later runs need only show_open_ads.
bool AppOpenAdManager::CheckCanShow() const {
    using TallowindSDK::TW_Data;
    if (!TW_Data::GetBoolData("show_open_ads") || (_isFirstOpen && !TW_Data::GetBoolData("show_open_ads_first_open"))) {
        eng::Log::Info(" AOA Checking show condition false");
        return false;
    }
    eng::Log::Info(" AOA Checking show condition true");
    return true;
}

void AppOpenAdManager::LoadAppOpenAd() { RequestAd(LoadKind::Launch); }

void AppOpenAdManager::LoadAppOpenAdResume() { RequestAd(LoadKind::Resume); }

void AppOpenAdManager::ForgetAd() {
    if (!_appOpenAd) return;
    _appOpenAd->Destroy();
    // LoadAppOpenAd can get here from the ad's own closed or failed handler, so the object is
    // parked and not released. The ad parked before it is let go.
    retiredAd_ = std::move(_appOpenAd);
    _appOpenAd.reset();
}

void AppOpenAdManager::RequestAd(LoadKind kind) {
    ForgetAd();
    if (kind == LoadKind::Resume) eng::Log::Info(" AOA: Loading the app open ad.");
    // Each request takes a new number and the answer carries it back. If request 5 starts while 4
    // is pending, the answer to 4 no longer matches loadRequest_ and its ad is destroyed. The
    // number rises even without a network, so a pending older answer is dropped then too.
    const int request = ++loadRequest_;
    AdNetwork* network = Network();
    if (!network) {
        OnLoadFailed("no advertising network is running");
        return;
    }
    eng::Ref<AppOpenAdManager> self(this);
    network->appOpen().Load(
        UnitId(), [self, request, kind](std::shared_ptr<AppOpenAd> ad, const TallowindSDK::services::AdError* error,
                                        const std::string& response) {
            // With the manager gone nobody would own the ad, so it is destroyed here.
            if (!self) {
                if (ad) ad->Destroy();
                return;
            }
            if (request != self->loadRequest_) {
                // A newer request is under way; this answer is no longer wanted.
                if (ad) ad->Destroy();
                return;
            }
            if (!ad || error) {
                self->OnLoadFailed(error ? error->message : "no advertisement was returned");
                return;
            }
            self->OnLoaded(kind, std::move(ad), response);
        });
}

void AppOpenAdManager::OnLoadFailed(const std::string& error) {
    eng::Log::Info("app open ad failed to load an ad with error : {}", error);
    // The loading screen must not go on waiting for an ad that will not come.
    CloseLoading();
}

// The times are set before IsAdAvailable reads them, and the handlers are attached before a show
// so that no event is missed. An ad that arrives in the background is only kept. _isDisplayed
// stays set after the first opening, so ads loaded later are also kept, for a resume to show.
void AppOpenAdManager::OnLoaded(LoadKind kind, std::shared_ptr<AppOpenAd> ad, const std::string& response) {
    eng::Log::Info("!===> AOA: App open ad loaded with response : {}", response);
    loadedAt_ = Now();
    _expireTime = loadedAt_ + EXPIRE_AFTER;
    _appOpenAd = std::move(ad);
    RegisterAdEvents(_appOpenAd);
    if (!_isForeground || _isDisplayed || !IsAdAvailable()) return;
    if (kind == LoadKind::Launch)
        ShowAppOpenAd();
    else
        ShowOpenAdResume();
}

void AppOpenAdManager::RegisterAdEvents(const std::shared_ptr<AppOpenAd>& ad) {
    eng::Ref<AppOpenAdManager> self(this);
    ad->OnAdPaid.AddListener([self](TallowindSDK::services::AdInfo info) {
        if (self) self->ReportPaid(info);
    });
    ad->OnAdImpressionRecorded.AddListener([] { eng::Log::Info("AOA: App open ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] { eng::Log::Info("AOA: App open ad was clicked."); });
    ad->OnAdFullScreenContentOpened.AddListener([self] {
        // ResumeCheck uses this flag up, so coming back from this ad does not bring up another.
        TallowindSDK::MediationManager::IsSkipResumeAds = true;
        TallowindSDK::MediationManager::ToggleIsShowingAds(true);
        eng::Log::Info("AOA: App open ad full screen content opened.");
        if (self) self->_isDisplayed = true;
    });
    ad->OnAdFullScreenContentClosed.AddListener([self] {
        eng::Log::Info("AOA: App open ad full screen content closed.");
        // The mediation flag is shared state and is switched back before the self test, so it is
        // cleared even when the manager is gone.
        TallowindSDK::MediationManager::ToggleIsShowingAds(false);
        if (!self) return;
        self->_isShowAdsResume = false;
        self->CloseLoading();
        self->LoadAppOpenAd();
    });
    ad->OnAdFullScreenContentFailed.AddListener([self](TallowindSDK::services::AdError error) {
        eng::Log::Info("!===>AOA: App open ad failed to open full screen content with error : {}", error.message);
        if (!self) return;
        self->_isShowAdsResume = false;
        self->LoadAppOpenAd();
    });
}

// Revenue is passed on in millionths, rounded to the nearest: 0.0025 becomes 2500. The ad unit
// stands in when the network names no placement. Exceptions end here so that a failed report
// cannot break out into the ad's notification.
void AppOpenAdManager::ReportPaid(const TallowindSDK::services::AdInfo& info) {
    try {
        const std::string& sourceId = info.networkPlacement.empty() ? info.adUnitIdentifier : info.networkPlacement;
        const long long micros = std::llround(info.revenue * 1'000'000.0);
        const auto record =
            TallowindSDK::ImpressionData::FromAppOpen(info.networkName, sourceId, micros, info.currency);
        if (auto* sdk = TallowindSDK::SDKManager::Instance()) sdk->ReportAppOpenPaid(record);
    } catch (const std::exception& e) {
        eng::Log::Info("AOA: the paid report was not sent: {}", e.what());
    } catch (...) {
        eng::Log::Info("AOA: the paid report was not sent");
    }
}

// Shows only while the loading screen is up. If loading has already ended, the ad is kept and a
// later resume can use it. When launch ads are switched off the loading screen is closed at once,
// since no ad event will do it.
void AppOpenAdManager::ShowAppOpenAd() {
    if (!CheckCanShow()) {
        CloseLoading();
        return;
    }
    if (IsAdAvailable()) {
        eng::Log::Info(" AOA: Showing app open ad.");
        if (IsBootLoading())
            _appOpenAd->Show();
        else
            eng::Log::Info(" AOA: Loading done, cancel AOA");
    } else if (IsTimeValid()) {
        eng::Log::Info("!===> AOA: App open ad is not ready yet.");
    } else {
        LoadAppOpenAd();
    }
}

// The launch settings of CheckCanShow are not read here; the resume_ads setting is tested by
// ResumeCheck before it calls this. An expired ad starts a resume load, and OnLoaded comes back
// here if it may show.
void AppOpenAdManager::ShowOpenAdResume() {
    if (!IsTimeValid()) {
        LoadAppOpenAdResume();
        return;
    }
    eng::Log::Info(" AOA: Showing app open ad.");
    const bool isLoadDone = !IsBootLoading();
    eng::Log::Info("Is Load Done {}", OnOff(isLoadDone));
    if (!isLoadDone) {
        eng::Log::Info(" AOA: Loading done, cancel AOA");
        return;
    }
    eng::Log::Info("show aoa");
    // A new load may still be under way; then there is nothing to show this time.
    if (!IsAdAvailable()) return;
    _isShowAdsResume = true;
    _appOpenAd->Show();
}

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
    eng::Log::Info(" AOA: App State changed to : {}", foreground ? "Foreground" : "Background");
    _isForeground = foreground;
    // Leaving again before the check ran: there is nothing to come back to yet.
    StopRoutine(resumeCheck_);
    resumeCheck_ = {};
    // While another ad is up or the game is still loading, no resume check is started.
    if (!foreground || TallowindSDK::MediationManager::IsShowingAds() || IsBootLoading()) return;
    resumeCheck_ = StartRoutine(ResumeAfterDelay());
}

eng::Routine AppOpenAdManager::ResumeAfterDelay() {
    co_await eng::WaitForSeconds(RESUME_DELAY);
    ResumeCheck();
}

// The skip flag covers one check: it suppresses the ad and is then cleared. Below the minimum
// level the method returns first and leaves the flag as it was.
void AppOpenAdManager::ResumeCheck() {
    if (UserData::CurrentLevel() < MIN_RESUME_LEVEL) return;
    using TallowindSDK::MediationManager;
    if (!MediationManager::IsSkipResumeAds && TallowindSDK::TW_Data::GetBoolData("resume_ads") && _isInited) {
        ShowOpenAdResume();
        if (auto* mediation = MediationManager::Instance()) mediation->ResetTimeInter();
    }
    MediationManager::IsSkipResumeAds = false;
}

void AppOpenAdManager::ShowMrec(bool isShow) {
    eng::Log::Info("show mrect {}", OnOff(isShow));
    GameManager* boot = Boot();
    // A show request that fails one of these tests, or finds no game manager, is still sent on as
    // a hide.
    const bool show = isShow && boot && boot->IsHome() && boot->IsShowMrec && !boot->IsShowDollHouse;
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(show, false);
}

void AppOpenAdManager::EnableMrec() {
    // The flag has to be set first, because ShowMrec tests it.
    if (GameManager* boot = Boot()) boot->IsShowMrec = true;
    ShowMrec(true);
}

// Skips the home screen tests but records the wish in IsShowMrec. After a call with false,
// ShowMrec(true) keeps the rectangle hidden until that flag is set again.
void AppOpenAdManager::ShowMrectInStory(bool isShow) {
    if (GameManager* boot = Boot()) boot->IsShowMrec = isShow;
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(isShow, false);
}

// Passes the argument straight on, so true shows the rectangle. IsShowMrec is left unchanged.
void AppOpenAdManager::HideMrec(bool isShow) {
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(isShow, false);
}
