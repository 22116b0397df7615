#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "sdk/Mediation/KitListeners.h"
#include "sdk/services/AdNetwork.h"

#include <string>

namespace TallowindSDK {

// The banner view: created once at its position, shown and hidden on request, loaded again with
// back-off after failures. Sits on the mediation front's object.
class Banner : public eng::Behaviour {
    ENG_TYPE(Banner)
public:
    static constexpr unsigned BACKGROUND_COLOR = 0xFFFFFFFFu;  // opaque white

    void InitializeBannerAds(bool isAdaptive, services::BannerPosition position);
    void ShowBanner(bool isEnable);
    // The kit's adaptive banner height for the full screen width.
    float GetBannerHeight() const;

    bool IsInit() const { return _isInit; }
    int RetryAttempt() const { return _retryAttempt; }
    const std::string& AdUnitId() const { return _bannerAdUnitId; }

protected:
    void OnDestroy() override;

private:
    void OnLoaded(const std::string& adUnitId);
    void OnLoadFailed(const std::string& adUnitId);
    void OnClicked(const std::string& adUnitId);
    eng::Routine Reload(double delay);

    std::string _bannerAdUnitId;
    bool _isInit = false;
    int _retryAttempt = 0;
    eng::RoutineHandle _reload;
    KitListeners listeners_;
};

}  // namespace TallowindSDK
