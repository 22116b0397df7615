#pragma once

#include "engine/core/Routine.h"
#include "sdk/Mediation/TieredAdFormat.h"

#include <functional>
#include <string>
#include <vector>

namespace TallowindSDK {

class MediationManager;

// The interstitial format: loads from the ad units by tier (index 0 preferred), walks down the
// tiers when a load fails and backs off after three failed passes, keeps the remote minimum
// interval between interstitials, and shows each one behind the game's full-screen cover. Sits on
// the mediation front's object and is reached through its operations.
class Interstitials : public TieredAdFormat {
    ENG_TYPE(Interstitials)
public:
    static constexpr int MAX_BACKOFF_EXPONENT = 6;
    static constexpr int NUMBERED_DISPLAY_EVENTS = 20;
    static constexpr float SPLASH_TIME = 0.5f;
    // Real seconds the cover may take before the request is given up (another fade took over).
    static constexpr double COVER_TIMEOUT = 2.0;

    void InitializeInterstitialAds();
    // callBack: true when the interstitial was shown and closed, false when it was not ready or
    // failed to show; not called when the interval, the start or the page-flip switch refuses.
    void ShowInterstitial(bool isResume, AdCallback callBack, bool isSplash);
    void ShowInterstitialNoSplash(AdCallback callBack);
    // The interval is reached within the ad break.
    bool IsEnoughTime() const;
    bool IsReady() const;

    double TimeInter() const { return _timeInter; }
    void TimeInter(double seconds) { _timeInter = seconds; }

protected:
    void Update() override;
    std::string_view Tag() const override { return "INTER"; }
    void RequestLoad(services::MediationKit& kit, const std::string& unit) override;
    double RetryDelay(int retryAttempt) const override;

private:
    // The checks every request passes; false when it is refused or answered already.
    bool AcceptRequest(bool applyInterval, AdCallback& callBack);
    void LoadInterstitial() { Load("Load_inter"); }
    void ShowCurrentTier();
    void TakeDownSplash();
    eng::Routine GiveUpWithoutCover();

    void OnLoaded(const std::string& adUnitId) override;
    void OnLoadFailed(const std::string& adUnitId) override;
    void OnDisplayed(const std::string& adUnitId) override;
    void OnDisplayFailed(const std::string& adUnitId) override;
    void OnHidden(const std::string& adUnitId) override;

    double _timeInter = 0;
    bool _isShowSplash = false;
    bool awaitingCover_ = false;
    eng::RoutineHandle coverTimeout_;
};

}  // namespace TallowindSDK
