/*
 * Creates the banner in the mediation kit from the unit id held by the MediationManager on the
 * same object, then leaves showing, hiding and back-off to AdView.
 */
#include "sdk/Mediation/Banner.h"

#include "engine/core/GameObject.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Utils.h"

namespace TallowindSDK {

void Banner::InitializeBannerAds(bool isAdaptive, services::BannerPosition position) {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    unit_ = front ? front->BANNER_ID() : std::string();
    if (unit_.empty()) {
        TW_Utils::Log("BannerAds key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; the banner stays off", LogType::Warning);
        return;
    }
    kit->CreateBanner(unit_, position);
    kit->SetBannerExtraParameter(unit_, "adaptive_banner", isAdaptive ? "true" : "false");
    kit->SetBannerBackgroundColor(unit_, BACKGROUND_COLOR);

    // Hooked only once the unit exists; the early returns above leave _isInit false, so a later
    // call can try again.
    Listen(*kit, kit->Banner);

    TW_Utils::Log("Initialize BannerAds");
    _isInit = true;
    // The loading screen may still be up at this point, so a banner created under it starts
    // hidden.
    if (GameHooks::IsLoading()) kit->HideBanner(unit_);
}

float Banner::GetBannerHeight() const {
    services::MediationKit* kit = MediationManager::Kit();
    return kit ? kit->GetAdaptiveBannerHeight(-1) : 0.0f;
}

void Banner::KitReload(services::MediationKit& kit) {
    kit.StopBannerAutoRefresh(unit_);
    kit.LoadBanner(unit_);
}

}  // namespace TallowindSDK
