#include "sdk/Mediation/Banner.h"

#include "engine/core/GameObject.h"
#include "sdk/GameHooks.h"
#include "sdk/Mediation/Backoff.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Utils.h"

namespace TallowindSDK {

void Banner::InitializeBannerAds(bool isAdaptive, services::BannerPosition position) {
    if (_isInit) return;
    const MediationManager* front = gameObject()->GetComponent<MediationManager>();
    _bannerAdUnitId = front ? front->BANNER_ID() : std::string();
    if (_bannerAdUnitId.empty()) {
        TW_Utils::Log("BannerAds key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; the banner stays off", LogType::Warning);
        return;
    }
    kit->CreateBanner(_bannerAdUnitId, position);
    kit->SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", isAdaptive ? "true" : "false");
    kit->SetBannerBackgroundColor(_bannerAdUnitId, BACKGROUND_COLOR);

    listeners_.AddView(*kit, kit->Banner, this, &Banner::OnLoaded, &Banner::OnLoadFailed, &Banner::OnClicked);

    TW_Utils::Log("Initialize BannerAds");
    _isInit = true;
    if (GameHooks::IsLoading()) kit->HideBanner(_bannerAdUnitId);
}

void Banner::ShowBanner(bool isEnable) {
    if (!_isInit) return;
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) return;
    if (isEnable)
        kit->ShowBanner(_bannerAdUnitId);
    else
        kit->HideBanner(_bannerAdUnitId);
}

float Banner::GetBannerHeight() const {
    services::MediationKit* kit = MediationManager::Kit();
    return kit ? kit->GetAdaptiveBannerHeight(-1) : 0.0f;
}

void Banner::OnDestroy() { listeners_.RemoveFrom(MediationManager::Kit()); }

void Banner::OnLoaded(const std::string& adUnitId) {
    if (adUnitId != _bannerAdUnitId) return;
    _retryAttempt = 0;
}

void Banner::OnLoadFailed(const std::string& adUnitId) {
    if (adUnitId != _bannerAdUnitId) return;
    ++_retryAttempt;
    StopRoutine(_reload);
    _reload = StartRoutine(Reload(Backoff::View(_retryAttempt)));
}

void Banner::OnClicked(const std::string& adUnitId) {
    if (adUnitId != _bannerAdUnitId) return;
    // Coming back from the advertiser's page must not show an app-open advertisement.
    MediationManager::IsSkipResumeAds = true;
}

eng::Routine Banner::Reload(double delay) {
    co_await eng::WaitForSeconds(delay);
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) co_return;
    kit->StopBannerAutoRefresh(_bannerAdUnitId);
    kit->LoadBanner(_bannerAdUnitId);
}

}  // namespace TallowindSDK
