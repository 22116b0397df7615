/*
 * Runs rewarded advertisements on top of the tier walk in TieredAdFormat. InitializeRewardedAds
 * hooks the kit's events and starts the first load; until it succeeds, requests to show are
 * refused. ShowRewarded parks the caller's callback and raises showing_, and the kit's
 * notifications finish the request: a reward answers true, a display failure answers false, and
 * hiding drops whatever is still pending. Hiding and display failure both start the next load.
 */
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

void Rewarded::InitializeRewardedAds() {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    // Without a MediationManager on the object the empty list is passed on, so that case ends in
    // the same warning as an empty key.
    static const std::vector<std::string> kNone;
    services::MediationKit* kit = TakeUnits(front ? front->REWARDED_ID() : kNone, &services::MediationKit::Rewarded,
                                            "RewardedAds key empty, Aborting",
                                            "the mediation kit is not running; rewarded advertisements stay off");
    if (!kit) return;
    // TakeUnits hooks only the events common to the formats, so the reward is added here. The cast
    // is needed because On takes a pointer to a TieredAdFormat member; it holds because this
    // object is a Rewarded.
    listeners_.Add(*kit, kit->Rewarded.OnAdReceivedReward,
                   On<services::AdReward, services::AdInfo>(
                       static_cast<void (TieredAdFormat::*)(const std::string&)>(&Rewarded::OnRewardReceived)));
    FinishInit(*kit, "Initialize RewardedAds", "Mediation_testing: REWARD SetDisableAutoRetries Reward");
    LoadRewardedAd();
}

bool Rewarded::IsReady() const {
    services::MediationKit* kit = MediationManager::Kit();
    return _isInit && kit && !CurrentUnit().empty() && kit->IsRewardedAdReady(CurrentUnit());
}

void Rewarded::RequestLoad(services::MediationKit& kit, const std::string& unit) { kit.LoadRewardedAd(unit); }

// WalkTiers calls this only with a retryAttempt of 3 or more.
double Rewarded::RetryDelay(int retryAttempt) const { return Backoff::Rewarded(retryAttempt); }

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
    // Counted as eligible even if the request is refused just below; a request before
    // initialization is not counted.
    SDKManager::PushAFEvent(TW_Config::AF_REWARD_ELIGIBLE);
    // One advertisement at a time: a request while one is on screen must not take over its reward.
    if (showing_ || !IsReady()) {
        TW_Utils::Log("Rewarded Ad not ready");
        Refuse(std::move(callBack));
        return;
    }
    // Callback and flag are set before the kit is asked, so a notification arriving during that
    // call finds them in place. If the kit is gone, OnDisplayFailed undoes both.
    _callBack = std::move(callBack);
    showing_ = true;
    MediationManager::ToggleIsShowingAds(true);
    if (services::MediationKit* kit = MediationManager::Kit())
        kit->ShowRewardedAd(CurrentUnit());
    else
        OnDisplayFailed(CurrentUnit());
}

void Rewarded::OnLoaded(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Load_Reward Success {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    SDKManager::PushAFEvent(TW_Config::AF_REWARD_API_CALLED);
    // Only the failure count is reset. The tier stays, because IsReady and ShowRewarded must go on
    // naming the unit that has just loaded.
    _retryAttempt = 0;
}

void Rewarded::OnLoadFailed(const std::string&) {
    eng::Log::Info("Mediation_testing: REWARD Load_Reward Fail tiers {0} ", _currentAdTiers);
    WalkTiers("Load_Reward");
}

void Rewarded::OnDisplayed(const std::string&) { SDKManager::PushAFEvent(TW_Config::AF_REWARD_DISPLAYED); }

void Rewarded::OnDisplayFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Displayed AdsReward tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    // Cleared before Answer, so the flag no longer blocks a callback that asks for another
    // advertisement. The tier is kept here, while OnHidden goes back to tier 0.
    showing_ = false;
    LoadRewardedAd();
    Answer(false);
    MediationManager::ToggleIsShowingAds(false);
}

void Rewarded::OnRewardReceived(const std::string&) {
    TW_Utils::Log("On Reward Received");
    // Answer empties _callBack, so the OnHidden that follows has nothing left to drop. showing_
    // stays set until then.
    Answer(true);
}

void Rewarded::OnHidden(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: REWARD Hidden AdsReward tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    showing_ = false;
    // Closed before the reward: the request ends without an answer.
    _callBack = nullptr;
    // Set before the load, so the next advertisement is first requested from the preferred unit.
    _currentAdTiers = 0;
    LoadRewardedAd();
    MediationManager::ToggleIsShowingAds(false);
}

}  // namespace TallowindSDK
