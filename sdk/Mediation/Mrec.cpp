/*
 * Creates the medium-rectangle view in the mediation kit, moves it to its fixed position and hides
 * it, then reloads it on request. An early exit leaves _isInit false, so a later call can try
 * again.
 */
#include "sdk/Mediation/Mrec.h"

#include "engine/core/GameObject.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Utils.h"

namespace TallowindSDK {

void Mrec::InitializeMRecAds(services::BannerPosition position) {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    const std::string unit = front ? front->MREC_ID() : std::string();
    if (unit.empty()) {
        TW_Utils::Log("MrecAd key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; the medium rectangle stays off", LogType::Warning);
        return;
    }
    // Replaces the placeholder from the constructor; the show, hide and reload calls all pass
    // unit_ to the kit.
    unit_ = unit;
    kit->CreateMRec(unit_, position);
    kit->UpdateMRecPosition(unit_, POSITION_X, POSITION_Y);

    Listen(*kit, kit->MRec);

    TW_Utils::Log("Initialize MRecAds");
    _isInit = true;
    kit->HideMRec(unit_);
}

void Mrec::KitReload(services::MediationKit& kit) {
    kit.StopMRecAutoRefresh(unit_);
    kit.LoadMRec(unit_);
}

}  // namespace TallowindSDK
