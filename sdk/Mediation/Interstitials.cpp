/*
 * Runs an interstitial from request to answer. A request passes AcceptRequest, raises the cover
 * and waits for it to finish before ShowCurrentTier asks the kit to display;
 * ShowInterstitialNoSplash skips the cover. The kit's notifications then end the request: OnHidden
 * answers true, OnDisplayFailed answers false, and both load again. showing_ marks a request under
 * way, awaitingCover_ only the stretch before the cover is complete, and _timeInter holds the
 * seconds counted towards the next interstitial.
 */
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

void Interstitials::InitializeInterstitialAds() {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    // A named empty list lets both branches of the conditional below yield a reference, so the
    // tier list is not copied into a temporary.
    static const std::vector<std::string> kNone;
    services::MediationKit* kit =
        TakeUnits(front ? front->INTERSTITIAL_ID() : kNone, &services::MediationKit::Interstitial,
                  "InterstitialAds key empty, Aborting", "the mediation kit is not running; interstitials stay off");
    if (!kit) return;
    FinishInit(*kit, "Initialize InterstitialAds", "Mediation_testing: INTER SetDisableAutoRetries Inter");
    LoadInterstitial();
}

void Interstitials::Update() {
    // Counting starts with initialisation, so the first request that applies the interval waits it
    // out too, unless TimeInter sets another value.
    if (_isInit) _timeInter += eng::Time::deltaTime();
}

bool Interstitials::IsReady() const {
    services::MediationKit* kit = MediationManager::Kit();
    return _isInit && kit && !CurrentUnit().empty() && kit->IsInterstitialReady(CurrentUnit());
}

bool Interstitials::IsEnoughTime() const {
    const int interval = TW_Data::GetIntData(TW_Config::ADS_INTERVAL);
    // The break is counted in advance: with an interval of 60 and a break of 3 this holds from 57
    // s, while AcceptRequest still asks for the full 60.
    return _timeInter >= interval - GameHooks::TimeCountDownBreak();
}

void Interstitials::RequestLoad(services::MediationKit& kit, const std::string& unit) { kit.LoadInterstitial(unit); }

double Interstitials::RetryDelay(int retryAttempt) const { return Backoff::Interstitial(retryAttempt); }

// callBack is taken by reference so that a refusal can answer it here; after a true result it is
// still intact for the caller to move into _callBack.
bool Interstitials::AcceptRequest(bool applyInterval, AdCallback& callBack) {
    if (!_isInit) return false;
    const int interval = TW_Data::GetIntData(TW_Config::ADS_INTERVAL);
    if (applyInterval && _timeInter < interval) {
        // To the hundredth: a minute of frame times sums to 59.0000031, which is "1" left.
        const double left = std::round((interval - _timeInter) * 100) / 100;
        TW_Utils::Log(fmt::format("Interstitial threshold not reacherd {0} sec left", left));
        return false;
    }
    // Eligibility is reported before readiness is checked, so requests that then fail for want of
    // an advertisement count as well.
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
            // After the timeout the request is already answered, so a cover that finishes late
            // must not bring up an advertisement.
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
    // The showing-ads flag is raised only after the cover, so there is none to lower here.
    // Clearing _isShowSplash leaves the screen to the fade that took over.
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

void Interstitials::TakeDownSplash() {
    // Set only by ShowInterstitial, so a request made without the cover does not take down one
    // that something else put up.
    if (!_isShowSplash) return;
    _isShowSplash = false;
    GameHooks::ShowSplash(false, nullptr, SPLASH_TIME);
}

void Interstitials::OnLoaded(const std::string&) {
    eng::Log::Info("Mediation_testing: INTER Load_Inter Success {0} ", _currentAdTiers);
    _retryAttempt = 0;
    SDKManager::PushAFEvent(TW_Config::AF_INTER_API_CALLED);
}

void Interstitials::OnLoadFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER Load_Inter Fail tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    WalkTiers("Load_inter");
}

void Interstitials::OnDisplayed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER Displayed AdsInter tiers {0} id:{1}/{2}", _currentAdTiers, CurrentUnit(),
                   adUnitId);
    SDKManager::PushAFEvent(TW_Config::AF_INTER_DISPLAYED);
    const int count = TW_Data::AFInterDisplayedTime() + 1;
    TW_Data::AFInterDisplayedTime(count);
    TW_Utils::Log(fmt::format("ads inters displayed count {0}", count));
    // Counts 1 to 20 also send an event formatted with the number; from 21 on only the general
    // event goes out.
    if (count <= NUMBERED_DISPLAY_EVENTS)
        SDKManager::PushAFEvent(fmt::format(SDKManager::Events::AF_INTER_DISPLAYED_TIMES, count));
}

void Interstitials::OnDisplayFailed(const std::string& adUnitId) {
    eng::Log::Info("Mediation_testing: INTER FailedToDisplay AdsInter tiers {0} id:{1}/{2}", _currentAdTiers,
                   CurrentUnit(), adUnitId);
    // Cleared before Answer, so a callback that asks for another interstitial is not turned away
    // as one already under way.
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
    // Back to the preferred tier before the next load is requested.
    _currentAdTiers = 0;
    LoadInterstitial();
    Answer(true);
    // The interval runs from the close, so time spent inside the advertisement does not count
    // towards the next one.
    _timeInter = 0;
    MediationManager::ToggleIsShowingAds(false);
    TakeDownSplash();
}

}  // namespace TallowindSDK
