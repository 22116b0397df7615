#include "sdk/Mediation/MediationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"

#include <string>

namespace TallowindSDK {

namespace {
const char* OnOff(bool on) { return on ? "True" : "False"; }
}  // namespace

void MediationManager::Awake() {
    // A new run starts with nothing on screen.
    isShowingAds_ = false;
    isInitialize_ = false;
    eng::DontDestroyOnLoad(gameObject());
    TW_Utils::Log("InitializeMediation");
}

void MediationManager::Start() {
    IsShowingMrec = false;
    IsSkipResumeAds = true;
}

void MediationManager::ShowInterstitials(bool isResume, AdCallback callBack, bool isSplash) {
    TW_Utils::Log(std::string("Mediation_testing: interstitial asked (resume ") + OnOff(isResume) + ", splash " +
                  OnOff(isSplash) + "): no interstitial is loaded");
    if (callBack) callBack(false);
}

void MediationManager::ShowInterstitialsNoSplash(AdCallback callBack) {
    TW_Utils::Log("Mediation_testing: interstitial asked: no interstitial is loaded");
    if (callBack) callBack(false);
}

bool MediationManager::CanShowAdsInter() const { return false; }

void MediationManager::ShowRewarded(AdCallback callBack) {
    TW_Utils::Log("Mediation_testing: rewarded asked: no rewarded advertisement is loaded");
    if (callBack) callBack(false);
}

void MediationManager::ShowBanner(bool isEnable, bool isCheck) {
    if (!isCheck) IsShowingBanner = isEnable;
}

void MediationManager::ShowMrec(bool isEnable, bool isCheck) {
    if (!TW_Data::GetBoolData("show_mrec_MAX")) return;
    if (!isCheck) IsShowingMrec = isEnable;
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    if (isShowingAds_ == isShowing) return;
    isShowingAds_ = isShowing;
    onAdsStateChange.Invoke(isShowing);
}

void MediationManager::ResetTimeInter() { TW_Utils::Log("Reset Time"); }

void MediationManager::InitOtherAds() { TW_Utils::Log("Mediation_testing: no interstitial, banner or MREC format to start"); }

void MediationManager::InitBanner() {}

}  // namespace TallowindSDK
