#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK {

// The rewarded format: loads from the ad units by tier, walks down the tiers when a load fails
// and backs off after three failed passes, and reports whether the reward was earned. Sits on
// the mediation front's object and is reached through its operations.
class Rewarded : public eng::Behaviour {
    ENG_TYPE(Rewarded)
public:
    using AdCallback = std::function<void(bool)>;

    static constexpr std::string_view NO_ADS_TOAST = "No Ads Available!";
    static constexpr int BRUTE_FORCE_PASSES = 3;
    static constexpr int MAX_BACKOFF_EXPONENT = 8;
    static constexpr int BACKOFF_EXPONENT_OFFSET = 3;

    void InitializeRewardedAds();
    // callBack: true when the reward was earned, false when no advertisement could be shown;
    // not called when the player closes the advertisement before earning the reward.
    void ShowRewarded(AdCallback callBack);
    bool IsReady() const;

    bool IsInit() const { return _isInit; }
    int CurrentAdTiers() const { return _currentAdTiers; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::vector<std::string>& AdUnitIds() const { return _adUnitId; }

protected:
    void OnDestroy() override;

private:
    void LoadRewardedAd();
    void Answer(bool result);
    void Refuse(AdCallback callBack);
    eng::Routine RetryLoad(double delay);
    const std::string& CurrentUnit() const;

    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId);
    void OnDisplayed(const std::string& adUnitId);
    void OnDisplayFailed(const std::string& adUnitId);
    void OnRewardReceived(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId);

    std::vector<std::string> _adUnitId;
    int _retryAttempt = 0;
    AdCallback _callBack;
    bool _isInit = false;
    int _currentAdTiers = 0;

    // From the show until the advertisement is hidden or fails to show.
    bool showing_ = false;
    eng::RoutineHandle retry_;
    KitListeners listeners_;
};

}  // namespace TallowindSDK
