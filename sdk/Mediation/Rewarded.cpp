#include "sdk/Mediation/Rewarded.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/Backoff.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Config.h"
#include "sdk/TW_Utils.h"

#include <fmt/format.h>

namespace TallowindSDK {

namespace {
const std::string kNoUnit;
}

void Rewarded::InitializeRewardedAds() {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    _adUnitId.clear();
    if (front) {
        for (const std::string& unit : front->REWARDED_ID()) {
            if (!unit.empty()) _adUnitId.push_back(unit);
        }
    }
    if (_adUnitId.empty()) {
        TW_Utils::Log("RewardedAds key empty, Aborting", LogType::Warning);
        return;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; rewarded advertisements stay off", LogType::Warning);
        return;
    }

    using Info = std::function<void(std::string, services::AdInfo)>;
    eng::Ref<Rewarded> self(this);
    auto on = [self](void (Rewarded::*handler)(const std::string&)) {
        return [self, handler](const std::string& unit, auto&&...) {
            if (Rewarded* rewarded = self.get()) (rewarded->*handler)(unit);
        };
    };
    services::MediationKit::Events& events = kit->Rewarded;
    listeners_.Add(*kit, events.OnAdLoaded, Info(on(&Rewarded::OnLoaded)));
    listeners_.Add(*kit, events.OnAdLoadFailed,
                   std::function<void(std::string, services::AdError)>(on(&Rewarded::OnLoadFailed)));
    listeners_.Add(*kit, events.OnAdDisplayed, Info(on(&Rewarded::OnDisplayed)));
    listeners_.Add(*kit, events.OnAdClicked, Info([](const std::string&, const services::AdInfo&) {}));
    listeners_.Add(*kit, events.OnAdHidden, Info(on(&Rewarded::OnHidden)));
    listeners_.Add(
        *kit, events.OnAdDisplayFailed,
        std::function<void(std::string, services::AdError, services::AdInfo)>(on(&Rewarded::OnDisplayFailed)));
    listeners_.Add(
        *kit, events.OnAdReceivedReward,
        std::function<void(std::string, services::AdReward, services::AdInfo)>(on(&Rewarded::OnRewardReceived)));

    TW_Utils::Log("Initialize RewardedAds");
    _isInit = true;
    for (std::size_t i = 0; i < _adUnitId.size(); ++i) kit->SetExtraParameter("disable_auto_retries", "true");
    eng::Log::Info("Mediation_testing: REWARD SetDisableAutoRetries Reward");
    LoadRewardedAd();
}

void Rewarded::OnDestroy() {
    listeners_.RemoveFrom(MediationManager::Kit());
    _callBack = nullptr;
}

const std::string& Rewarded::CurrentUnit() const {
    if (_currentAdTiers < 0 || _currentAdTiers >= static_cast<int>(_adUnitId.size())) return kNoUnit;
    return _adUnitId[static_cast<std::size_t>(_currentAdTiers)];
}

bool Rewarded::IsReady() const {
    services::MediationKit* kit = MediationManager::Kit();
    return _isInit && kit && !CurrentUnit().empty() && kit->IsRewardedAdReady(CurrentUnit());
}

void Rewarded::LoadRewardedAd() {
    StopRoutine(retry_);  // one load at a time
    eng::Log::Info("Mediation_testing: REWARD Load_Reward ad tiers {0} ", _currentAdTiers);
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit || CurrentUnit().empty()) return;
    kit->LoadRewardedAd(CurrentUnit());
}

void Rewarded::Refuse(AdCallback callBack) {
    GameHooks::ShowToast(NO_ADS_TOAST);
    if (callBack) callBack(false);
}

void Rewarded::ShowRewarded(AdCallback callBack) {
    if (!_isInit) {
        if (callBack) callBack(false);
        GameHooks::ShowToast(NO_ADS_TOAST);
        return;
    }
    SDKManager::PushAFEvent(TW_Config::AF_REWARD_ELIGIBLE);
    // One advertisement at a time: a request while one is on screen must not take over its reward.
    if (showing_ || !IsReady()) {
        TW_Utils::Log("Rewarded Ad not ready");
        Refuse(std::move(callBack));
        return;
    }
    _callBack = std::move(callBack);
    showing_ = true;
    MediationManager::ToggleIsShowingAds(true);
    if (services::MediationKit* kit = MediationManager::Kit())
        kit->ShowRewardedAd(CurrentUnit());
    else
        OnDisplayFailed(CurrentUnit());
}

void Rewarded::Answer(bool result) {
    AdCallback callBack = std::move(_callBack);
    _callBack = nullptr;
    if (callBack) callBack(result);
}

eng::Routine Rewarded::RetryLoad(double delay) {
    co_await eng::WaitForSeconds(delay);
    LoadRewardedAd();
}

void Rewarded::OnLoaded(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Load_Reward Success {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    SDKManager::PushAFEvent(TW_Config::AF_REWARD_API_CALLED);
    _retryAttempt = 0;
}

void Rewarded::OnLoadFailed(const std::string&) {
    eng::Log::Info("Mediation_testing: REWARD Load_Reward Fail tiers {0} ", _currentAdTiers);
    if (++_currentAdTiers >= static_cast<int>(_adUnitId.size())) {
        _currentAdTiers = 0;
        ++_retryAttempt;
    }
    if (_retryAttempt < BRUTE_FORCE_PASSES) {
        eng::Log::Info("Mediation_testing: REWARD Brute Force Attempt {0}", _retryAttempt);
        LoadRewardedAd();
        return;
    }
    const double delay = Backoff::Rewarded(_retryAttempt);
    eng::Log::Info("Mediation_testing: REWARD Retry Attempt {0}, retry delay {1} ", _retryAttempt, delay);
    retry_ = StartRoutine(RetryLoad(delay));
}

void Rewarded::OnDisplayed(const std::string&) { SDKManager::PushAFEvent(TW_Config::AF_REWARD_DISPLAYED); }

void Rewarded::OnDisplayFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Displayed AdsReward tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    showing_ = false;
    LoadRewardedAd();
    Answer(false);
    MediationManager::ToggleIsShowingAds(false);
}

void Rewarded::OnRewardReceived(const std::string&) {
    TW_Utils::Log("On Reward Received");
    Answer(true);
}

void Rewarded::OnHidden(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Hidden AdsReward tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    showing_ = false;
    // Closed before the reward: the request ends without an answer.
    _callBack = nullptr;
    _currentAdTiers = 0;
    LoadRewardedAd();
    MediationManager::ToggleIsShowingAds(false);
}

}  // namespace TallowindSDK
