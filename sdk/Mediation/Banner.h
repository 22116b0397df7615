#pragma once

#include "sdk/Mediation/AdView.h"
#include "sdk/services/AdNetwork.h"

#include <string>

namespace TallowindSDK {

// The banner view: created once at its position, shown and hidden on request, loaded again with
// back-off after failures. Sits on the mediation front's object.
class Banner : public AdView {
    ENG_TYPE(Banner)
public:
    static constexpr unsigned BACKGROUND_COLOR = 0xFFFFFFFFu;  // opaque white

    void InitializeBannerAds(bool isAdaptive, services::BannerPosition position);
    void ShowBanner(bool isEnable) { ShowView(isEnable); }
    // The kit's adaptive banner height for the full screen width.
    float GetBannerHeight() const;

protected:
    void KitShow(services::MediationKit& kit) override { kit.ShowBanner(unit_); }
    void KitHide(services::MediationKit& kit) override { kit.HideBanner(unit_); }
    void KitReload(services::MediationKit& kit) override;
};

}  // namespace TallowindSDK
