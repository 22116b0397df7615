#pragma once

#include "sdk/Mediation/TieredAdFormat.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK {

// The rewarded format: loads from the ad units by tier, walks down the tiers when a load fails
// and backs off after three failed passes, and reports whether the reward was earned. Sits on
// the mediation front's object and is reached through its operations.
class Rewarded : public TieredAdFormat {
    ENG_TYPE(Rewarded)
public:
    static constexpr std::string_view NO_ADS_TOAST = "No Ads Available!";
    static constexpr int MAX_BACKOFF_EXPONENT = 8;
    static constexpr int BACKOFF_EXPONENT_OFFSET = 3;

    void InitializeRewardedAds();
    // callBack: true when the reward was earned, false when no advertisement could be shown;
    // not called when the player closes the advertisement before earning the reward.
    void ShowRewarded(AdCallback callBack);
    bool IsReady() const;

protected:
    std::string_view Tag() const override { return "REWARD"; }
    void RequestLoad(services::MediationKit& kit, const std::string& unit) override;
    double RetryDelay(int retryAttempt) const override;

private:
    void LoadRewardedAd() { Load("Load_Reward"); }
    void Refuse(AdCallback callBack);

    void OnLoaded(const std::string& adUnitId) override;
    void OnLoadFailed(const std::string& adUnitId) override;
    void OnDisplayed(const std::string& adUnitId) override;
    void OnDisplayFailed(const std::string& adUnitId) override;
    void OnRewardReceived(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId) override;
};

}  // namespace TallowindSDK
