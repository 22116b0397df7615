#include "sdk/Mediation/Mrec.h"

#include "engine/core/GameObject.h"
#include "sdk/Mediation/Backoff.h"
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
    _mrecAdUnitId = unit;
    kit->CreateMRec(_mrecAdUnitId, position);
    kit->UpdateMRecPosition(_mrecAdUnitId, POSITION_X, POSITION_Y);

    listeners_.AddView(*kit, kit->MRec, this, &Mrec::OnLoaded, &Mrec::OnLoadFailed, &Mrec::OnClicked);

    TW_Utils::Log("Initialize MRecAds");
    _isInit = true;
    kit->HideMRec(_mrecAdUnitId);
}

void Mrec::ShowMrec(bool isEnable) {
    if (!_isInit) return;
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) return;
    if (isEnable)
        kit->ShowMRec(_mrecAdUnitId);
    else
        kit->HideMRec(_mrecAdUnitId);
}

void Mrec::OnDestroy() { listeners_.RemoveFrom(MediationManager::Kit()); }

void Mrec::OnLoaded(const std::string& adUnitId) {
    if (adUnitId != _mrecAdUnitId) return;
    _retryAttempt = 0;
}

void Mrec::OnLoadFailed(const std::string& adUnitId) {
    if (adUnitId != _mrecAdUnitId) return;
    ++_retryAttempt;
    StopRoutine(_reload);
    _reload = StartRoutine(Reload(Backoff::View(_retryAttempt)));
}

void Mrec::OnClicked(const std::string& adUnitId) {
    if (adUnitId != _mrecAdUnitId) return;
    MediationManager::IsSkipResumeAds = true;
}

eng::Routine Mrec::Reload(double delay) {
    co_await eng::WaitForSeconds(delay);
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) co_return;
    kit->StopMRecAutoRefresh(_mrecAdUnitId);
    kit->LoadMRec(_mrecAdUnitId);
}

}  // namespace TallowindSDK
