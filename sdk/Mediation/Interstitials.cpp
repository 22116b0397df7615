#include "sdk/Mediation/Interstitials.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/Backoff.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Config.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"

#include <fmt/format.h>

#include <cmath>

namespace TallowindSDK {

namespace {
const std::string kNoUnit;
}

void Interstitials::InitializeInterstitialAds() {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    _adUnitId.clear();
    if (front) {
        for (const std::string& unit : front->INTERSTITIAL_ID()) {
            if (!unit.empty()) _adUnitId.push_back(unit);
        }
    }
    if (_adUnitId.empty()) {
        TW_Utils::Log("InterstitialAds key empty, Aborting", LogType::Warning);
        return;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; interstitials stay off", LogType::Warning);
        return;
    }

    using Info = std::function<void(std::string, services::AdInfo)>;
    eng::Ref<Interstitials> self(this);
    auto on = [self](void (Interstitials::*handler)(const std::string&)) {
        return [self, handler](const std::string& unit, auto&&...) {
            if (Interstitials* inter = self.get()) (inter->*handler)(unit);
        };
    };
    services::MediationKit::Events& events = kit->Interstitial;
    listeners_.Add(*kit, events.OnAdLoaded, Info(on(&Interstitials::OnLoaded)));
    listeners_.Add(*kit, events.OnAdLoadFailed,
                   std::function<void(std::string, services::AdError)>(on(&Interstitials::OnLoadFailed)));
    listeners_.Add(*kit, events.OnAdDisplayed, Info(on(&Interstitials::OnDisplayed)));
    listeners_.Add(*kit, events.OnAdClicked, Info([](const std::string&, const services::AdInfo&) {}));
    listeners_.Add(*kit, events.OnAdHidden, Info(on(&Interstitials::OnHidden)));
    listeners_.Add(
        *kit, events.OnAdDisplayFailed,
        std::function<void(std::string, services::AdError, services::AdInfo)>(on(&Interstitials::OnDisplayFailed)));

    TW_Utils::Log("Initialize InterstitialAds");
    _isInit = true;
    // The handler walks the tiers itself.
    for (std::size_t i = 0; i < _adUnitId.size(); ++i) kit->SetExtraParameter("disable_auto_retries", "true");
    eng::Log::Info("Mediation_testing: INTER SetDisableAutoRetries Inter");
    LoadInterstitial();
}

void Interstitials::Update() {
    if (_isInit) _timeInter += eng::Time::deltaTime();
}

void Interstitials::OnDestroy() {
    listeners_.RemoveFrom(MediationManager::Kit());
    _callBack = nullptr;
}

const std::string& Interstitials::CurrentUnit() const {
    if (_currentAdTiers < 0 || _currentAdTiers >= static_cast<int>(_adUnitId.size())) return kNoUnit;
    return _adUnitId[static_cast<std::size_t>(_currentAdTiers)];
}

bool Interstitials::IsReady() const {
    services::MediationKit* kit = MediationManager::Kit();
    return _isInit && kit && !CurrentUnit().empty() && kit->IsInterstitialReady(CurrentUnit());
}

bool Interstitials::IsEnoughTime() const {
    const int interval = TW_Data::GetIntData(TW_Config::ADS_INTERVAL);
    return _timeInter >= interval - GameHooks::TimeCountDownBreak();
}

void Interstitials::LoadInterstitial() {
    StopRoutine(retry_);  // one load at a time
    eng::Log::Info("Mediation_testing: INTER Load_inter ad tiers {0} ", _currentAdTiers);
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit || CurrentUnit().empty()) return;
    kit->LoadInterstitial(CurrentUnit());
}

bool Interstitials::AcceptRequest(bool applyInterval, AdCallback& callBack) {
    if (!_isInit) return false;
    const int interval = TW_Data::GetIntData(TW_Config::ADS_INTERVAL);
    if (applyInterval && _timeInter < interval) {
        // To the hundredth: a minute of frame times sums to 59.0000031, which is "1" left.
        const double left = std::round((interval - _timeInter) * 100) / 100;
        TW_Utils::Log(fmt::format("Interstitial threshold not reacherd {0} sec left", left));
        return false;
    }
    SDKManager::PushAFEvent(TW_Config::AF_INTER_ELIGIBLE);
    // One interstitial at a time: a request while one is under way must not take over its answer.
    if (showing_ || !IsReady()) {
        TW_Utils::Log("Interstitial Ad not ready");
        if (callBack) callBack(false);
        return false;
    }
    return true;
}

void Interstitials::ShowInterstitial(bool isResume, AdCallback callBack, bool isSplash) {
    if (!AcceptRequest(!isResume, callBack)) return;
    // A page-flip request; with the switch off it is dropped without an answer.
    if (isSplash && !isResume && !GameHooks::IsShowSplash() && !TW_Data::GetBoolData("enable_flip_ad")) return;

    _callBack = std::move(callBack);
    showing_ = true;
    awaitingCover_ = true;
    _isShowSplash = true;
    StopRoutine(coverTimeout_);
    coverTimeout_ = StartRoutine(GiveUpWithoutCover());
    eng::Ref<Interstitials> self(this);
    GameHooks::ShowSplash(
        true,
        [self] {
            Interstitials* inter = self.get();
            if (!inter || !inter->awaitingCover_) return;
            inter->awaitingCover_ = false;
            inter->StopRoutine(inter->coverTimeout_);
            MediationManager::ToggleIsShowingAds(true);
            inter->ShowCurrentTier();
        },
        SPLASH_TIME);
}

eng::Routine Interstitials::GiveUpWithoutCover() {
    co_await eng::WaitForSecondsRealtime(COVER_TIMEOUT);
    if (!awaitingCover_) co_return;
    // A second fade stopped ours, so its end never came: the request fails instead of hanging.
    eng::Log::Info("Mediation_testing: INTER the splash never covered the screen; request dropped");
    awaitingCover_ = false;
    showing_ = false;
    _isShowSplash = false;
    Answer(false);
}

void Interstitials::ShowInterstitialNoSplash(AdCallback callBack) {
    if (!AcceptRequest(true, callBack)) return;
    _callBack = std::move(callBack);
    showing_ = true;
    MediationManager::ToggleIsShowingAds(true);
    ShowCurrentTier();
}

void Interstitials::ShowCurrentTier() {
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        // The network went away under the cover: answer as a failed display would.
        OnDisplayFailed(CurrentUnit());
        return;
    }
    kit->ShowInterstitial(CurrentUnit());
}

void Interstitials::Answer(bool result) {
    AdCallback callBack = std::move(_callBack);
    _callBack = nullptr;
    if (callBack) callBack(result);
}

void Interstitials::TakeDownSplash() {
    if (!_isShowSplash) return;
    _isShowSplash = false;
    GameHooks::ShowSplash(false, nullptr, SPLASH_TIME);
}

eng::Routine Interstitials::RetryLoad(double delay) {
    co_await eng::WaitForSeconds(delay);
    LoadInterstitial();
}

void Interstitials::OnLoaded(const std::string&) {
    eng::Log::Info("Mediation_testing: INTER Load_Inter Success {0} ", _currentAdTiers);
    _retryAttempt = 0;
    SDKManager::PushAFEvent(TW_Config::AF_INTER_API_CALLED);
}

void Interstitials::OnLoadFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER Load_Inter Fail tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    if (++_currentAdTiers >= static_cast<int>(_adUnitId.size())) {
        _currentAdTiers = 0;
        ++_retryAttempt;
    }
    if (_retryAttempt < BRUTE_FORCE_PASSES) {
        eng::Log::Info("Mediation_testing: INTER Brute Force Attempt {0}", _retryAttempt);
        LoadInterstitial();
        return;
    }
    const double delay = Backoff::Interstitial(_retryAttempt);
    eng::Log::Info("Mediation_testing: INTER Retry Attempt {0}, retry delay {1} ", _retryAttempt, delay);
    retry_ = StartRoutine(RetryLoad(delay));
}

void Interstitials::OnDisplayed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER Displayed AdsInter tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    SDKManager::PushAFEvent(TW_Config::AF_INTER_DISPLAYED);
    const int count = TW_Data::AFInterDisplayedTime() + 1;
    TW_Data::AFInterDisplayedTime(count);
    TW_Utils::Log(fmt::format("ads inters displayed count {0}", count));
    if (count <= NUMBERED_DISPLAY_EVENTS)
        SDKManager::PushAFEvent(fmt::format(SDKManager::Events::AF_INTER_DISPLAYED_TIMES, count));
}

void Interstitials::OnDisplayFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER FailedToDisplay AdsInter tiers {0} id:{1}/{2}", _currentAdTiers,
                   CurrentUnit(), adUnitId);
    showing_ = false;
    LoadInterstitial();
    Answer(false);
    MediationManager::ToggleIsShowingAds(false);
    if (GameHooks::IsLoading()) return;  // the loading screen owns the cover
    TakeDownSplash();
}

void Interstitials::OnHidden(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER Hidden AdsInter tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    showing_ = false;
    _currentAdTiers = 0;
    LoadInterstitial();
    Answer(true);
    _timeInter = 0;
    MediationManager::ToggleIsShowingAds(false);
    TakeDownSplash();
}

}  // namespace TallowindSDK
