#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"

#include <functional>
#include <string>
#include <vector>

namespace TallowindSDK {

class MediationManager;

// The interstitial format: loads from the ad units by tier (index 0 preferred), walks down the
// tiers when a load fails and backs off after three failed passes, keeps the remote minimum
// interval between interstitials, and shows each one behind the game's full-screen cover. Sits on
// the mediation front's object and is reached through its operations.
class Interstitials : public eng::Behaviour {
    ENG_TYPE(Interstitials)
public:
    using AdCallback = std::function<void(bool)>;

    static constexpr int BRUTE_FORCE_PASSES = 3;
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

    bool IsInit() const { return _isInit; }
    int CurrentAdTiers() const { return _currentAdTiers; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::vector<std::string>& AdUnitIds() const { return _adUnitId; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The checks every request passes; false when it is refused or answered already.
    bool AcceptRequest(bool applyInterval, AdCallback& callBack);
    void LoadInterstitial();
    void ShowCurrentTier();
    void Answer(bool result);
    void TakeDownSplash();
    eng::Routine RetryLoad(double delay);
    eng::Routine GiveUpWithoutCover();
    const std::string& CurrentUnit() const;

    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId);
    void OnDisplayed(const std::string& adUnitId);
    void OnDisplayFailed(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId);

    std::vector<std::string> _adUnitId;
    int _retryAttempt = 0;
    double _timeInter = 0;
    AdCallback _callBack;
    bool _isInit = false;
    bool _isShowSplash = false;
    int _currentAdTiers = 0;

    // From the accepted request until the interstitial is hidden or fails to show.
    bool showing_ = false;
    bool awaitingCover_ = false;
    eng::RoutineHandle retry_;
    eng::RoutineHandle coverTimeout_;
    KitListeners listeners_;
};

}  // namespace TallowindSDK
