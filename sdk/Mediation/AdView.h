#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"
#include "sdk/services/AdNetwork.h"

#include <string>

namespace TallowindSDK {

// What the ad views (banner, medium rectangle) share: one unit, shown and hidden on request,
// loaded again with back-off after failures (Backoff::View), and a click that keeps the app-open
// advertisement away on the way back.
class AdView : public eng::Behaviour {
public:
    bool IsInit() const { return _isInit; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::string& AdUnitId() const { return unit_; }

protected:
    explicit AdView(std::string unit = {}) : unit_(std::move(unit)) {}

    virtual void KitShow(services::MediationKit& kit) = 0;
    virtual void KitHide(services::MediationKit& kit) = 0;
    // Stops the view's own refresh and loads it again.
    virtual void KitReload(services::MediationKit& kit) = 0;

    // Hooks the view's load, load-failure and click notifications of `events`.
    void Listen(services::MediationKit& kit, services::MediationKit::Events& events);
    void ShowView(bool isEnable);
    void OnDestroy() override;

    std::string unit_;
    bool _isInit = false;

private:
    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId);
    void OnClicked(const std::string& adUnitId);
    eng::Routine Reload(double delay);

    int _retryAttempt = 0;
    eng::RoutineHandle _reload;
    KitListeners listeners_;
};

}  // namespace TallowindSDK
