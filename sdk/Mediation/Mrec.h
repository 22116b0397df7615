#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"
#include "sdk/services/AdNetwork.h"

#include <string>

namespace TallowindSDK {

// The medium-rectangle view: created hidden at its position, shown and hidden on request,
// loaded again with back-off after failures (Backoff::View). Sits on the mediation front's
// object.
class Mrec : public eng::Behaviour {
    ENG_TYPE(Mrec)
public:
    static constexpr const char* PLACEHOLDER_UNIT = "mrec-unit-not-set";
    // Where the view is moved after creation, in the kit's screen coordinates.
    static constexpr float POSITION_X = 100;
    static constexpr float POSITION_Y = 55;

    void InitializeMRecAds(services::BannerPosition position);
    void ShowMrec(bool isEnable);

    bool IsInit() const { return _isInit; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::string& AdUnitId() const { return _mrecAdUnitId; }

protected:
    void OnDestroy() override;

private:
    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId);
    void OnClicked(const std::string& adUnitId);
    eng::Routine Reload(double delay);

    std::string _mrecAdUnitId = PLACEHOLDER_UNIT;
    bool _isInit = false;
    int _retryAttempt = 0;
    eng::RoutineHandle _reload;
    KitListeners listeners_;
};

}  // namespace TallowindSDK
