#pragma once

#include "sdk/Mediation/AdView.h"
#include "sdk/services/AdNetwork.h"

#include <string>

namespace TallowindSDK {

// The medium-rectangle view: created hidden at its position, shown and hidden on request,
// loaded again with back-off after failures (Backoff::View). Sits on the mediation front's
// object.
class Mrec : public AdView {
    ENG_TYPE(Mrec)
public:
    static constexpr const char* PLACEHOLDER_UNIT = "mrec-unit-not-set";
    // Where the view is moved after creation, in the kit's screen coordinates.
    static constexpr float POSITION_X = 100;
    static constexpr float POSITION_Y = 55;

    Mrec() : AdView(PLACEHOLDER_UNIT) {}

    void InitializeMRecAds(services::BannerPosition position);
    void ShowMrec(bool isEnable) { ShowView(isEnable); }

protected:
    void KitShow(services::MediationKit& kit) override { kit.ShowMRec(unit_); }
    void KitHide(services::MediationKit& kit) override { kit.HideMRec(unit_); }
    void KitReload(services::MediationKit& kit) override;
};

}  // namespace TallowindSDK
