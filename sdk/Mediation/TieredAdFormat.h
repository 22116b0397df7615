#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK {

// What the full-screen formats (interstitial, rewarded) share: the ad units by tier (index 0
// preferred), the walk down the tiers when a load fails with a back-off after BRUTE_FORCE_PASSES
// failed passes, the one pending answer of a request, and the kit's notifications hooked to the
// format's handlers.
class TieredAdFormat : public eng::Behaviour {
public:
    using AdCallback = std::function<void(bool)>;

    static constexpr int BRUTE_FORCE_PASSES = 3;

    bool IsInit() const { return _isInit; }
    int CurrentAdTiers() const { return _currentAdTiers; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::vector<std::string>& AdUnitIds() const { return _adUnitId; }

protected:
    // "INTER", "REWARD": the word the testing log lines carry.
    virtual std::string_view Tag() const = 0;
    // Asks the kit for the current tier's advertisement.
    virtual void RequestLoad(services::MediationKit& kit, const std::string& unit) = 0;
    // The back-off before the next pass once the brute-force passes are spent.
    virtual double RetryDelay(int retryAttempt) const = 0;

    virtual void OnLoaded(const std::string& adUnitId) = 0;
    virtual void OnLoadFailed(const std::string& adUnitId) = 0;
    virtual void OnDisplayed(const std::string& adUnitId) = 0;
    virtual void OnDisplayFailed(const std::string& adUnitId) = 0;
    virtual void OnHidden(const std::string& adUnitId) = 0;

    // Takes the non-empty units of `ids` and hooks the common notifications of `events`; the kit,
    // or null (logged with `emptyLog` or `noKitLog`) when there is no unit or no kit.
    services::MediationKit* TakeUnits(const std::vector<std::string>& ids,
                                      services::MediationKit::Events services::MediationKit::*events,
                                      std::string_view emptyLog, std::string_view noKitLog);
    // Marks the format ready after `initLog`, turns the kit's own retries off and loads.
    void FinishInit(services::MediationKit& kit, std::string_view initLog, std::string_view retriesLog);
    void OnDestroy() override;

    const std::string& CurrentUnit() const;
    // One load at a time; `label` names the load in the testing log ("Load_inter", "Load_Reward").
    void Load(std::string_view label);
    // The tier failed: the next tier, or after a full pass another one, or the back-off.
    void WalkTiers(std::string_view label);
    // Calls and forgets the pending callback.
    void Answer(bool result);

    // A notification with the unit first, to a handler of this format, while the format lives.
    template <class... Args>
    std::function<void(std::string, Args...)> On(void (TieredAdFormat::*handler)(const std::string&)) {
        eng::Ref<TieredAdFormat> self(this);
        return [self, handler](const std::string& unit, Args...) {
            if (TieredAdFormat* format = self.get()) (format->*handler)(unit);
        };
    }

    std::vector<std::string> _adUnitId;
    int _retryAttempt = 0;
    AdCallback _callBack;
    bool _isInit = false;
    int _currentAdTiers = 0;
    // From the accepted request until the advertisement is hidden or fails to show.
    bool showing_ = false;
    eng::RoutineHandle retry_;
    KitListeners listeners_;

private:
    eng::Routine RetryLoad(double delay, std::string label);
};

}  // namespace TallowindSDK
