/*
 * Holds the load and retry machinery of the full-screen formats. A format calls TakeUnits, then
 * FinishInit, then Load; a failed load comes back through its OnLoadFailed into WalkTiers, which
 * loads the next tier at once or starts RetryLoad to do it later. _currentAdTiers selects the unit
 * for loading and showing, and _retryAttempt counts full failed passes until the format resets it.
 */
#include "sdk/Mediation/TieredAdFormat.h"

#include "engine/core/Log.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Utils.h"

namespace TallowindSDK {

namespace {
const std::string kNoUnit;
}

services::MediationKit* TieredAdFormat::TakeUnits(const std::vector<std::string>& ids,
                                                  services::MediationKit::Events services::MediationKit::*events,
                                                  std::string_view emptyLog, std::string_view noKitLog) {
    _adUnitId.clear();
    for (const std::string& unit : ids) {
        if (!unit.empty()) _adUnitId.push_back(unit);
    }
    if (_adUnitId.empty()) {
        TW_Utils::Log(std::string(emptyLog), LogType::Warning);
        return nullptr;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log(std::string(noKitLog), LogType::Warning);
        return nullptr;
    }
    using services::AdError;
    using services::AdInfo;
    // The pointer to member picks one format's event group from the kit. Listeners are added only
    // after both checks have passed, so a failed attempt leaves none behind.
    services::MediationKit::Events& e = kit->*events;
    listeners_.Add(*kit, e.OnAdLoaded, On<AdInfo>(&TieredAdFormat::OnLoaded));
    listeners_.Add(*kit, e.OnAdLoadFailed, On<AdError>(&TieredAdFormat::OnLoadFailed));
    listeners_.Add(*kit, e.OnAdDisplayed, On<AdInfo>(&TieredAdFormat::OnDisplayed));
    listeners_.Add(*kit, e.OnAdClicked,
                   std::function<void(std::string, AdInfo)>([](const std::string&, const AdInfo&) {}));
    listeners_.Add(*kit, e.OnAdHidden, On<AdInfo>(&TieredAdFormat::OnHidden));
    listeners_.Add(*kit, e.OnAdDisplayFailed, On<AdError, AdInfo>(&TieredAdFormat::OnDisplayFailed));
    return kit;
}

void TieredAdFormat::FinishInit(services::MediationKit& kit, std::string_view initLog, std::string_view retriesLog) {
    TW_Utils::Log(std::string(initLog));
    _isInit = true;
    // The handler walks the tiers itself.
    for (std::size_t i = 0; i < _adUnitId.size(); ++i) kit.SetExtraParameter("disable_auto_retries", "true");
    eng::Log::Info("{}", retriesLog);
}

void TieredAdFormat::OnDestroy() {
    listeners_.RemoveFrom(MediationManager::Kit());
    _callBack = nullptr;
}

const std::string& TieredAdFormat::CurrentUnit() const {
    // With no units even tier 0 is out of range. kNoUnit has static lifetime, so a reference to it
    // can be returned.
    if (_currentAdTiers < 0 || _currentAdTiers >= static_cast<int>(_adUnitId.size())) return kNoUnit;
    return _adUnitId[static_cast<std::size_t>(_currentAdTiers)];
}

void TieredAdFormat::Load(std::string_view label) {
    StopRoutine(retry_);  // one load at a time
    eng::Log::Info("Mediation_testing: {} {} ad tiers {} ", Tag(), label, _currentAdTiers);
    services::MediationKit* kit = MediationManager::Kit();
    // Nothing is requested and no retry is scheduled in this case; a later call has to start
    // loading again.
    if (!kit || CurrentUnit().empty()) return;
    RequestLoad(*kit, CurrentUnit());
}

void TieredAdFormat::WalkTiers(std::string_view label) {
    // With two units, failures one to five each load again at once, and the sixth ends the third
    // pass, sets _retryAttempt to 3 and waits RetryDelay(3). From then on each failed tier waits,
    // not just each full pass, until _retryAttempt is reset.
    if (++_currentAdTiers >= static_cast<int>(_adUnitId.size())) {
        _currentAdTiers = 0;
        ++_retryAttempt;
    }
    if (_retryAttempt < BRUTE_FORCE_PASSES) {
        eng::Log::Info("Mediation_testing: {} Brute Force Attempt {}", Tag(), _retryAttempt);
        Load(label);
        return;
    }
    const double delay = RetryDelay(_retryAttempt);
    eng::Log::Info("Mediation_testing: {} Retry Attempt {}, retry delay {} ", Tag(), _retryAttempt, delay);
    // The label is copied into a string because the routine outlives this call and a view could
    // dangle across the wait.
    retry_ = StartRoutine(RetryLoad(delay, std::string(label)));
}

eng::Routine TieredAdFormat::RetryLoad(double delay, std::string label) {
    co_await eng::WaitForSeconds(delay);
    Load(label);
}

void TieredAdFormat::Answer(bool result) {
    // Moved out and cleared before the call, so a callback that makes a new request does not have
    // its new callback wiped, and a second Answer does nothing.
    AdCallback callBack = std::move(_callBack);
    _callBack = nullptr;
    if (callBack) callBack(result);
}

}  // namespace TallowindSDK
