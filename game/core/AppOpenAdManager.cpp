#include "game/core/AppOpenAdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

namespace {
const char* OnOff(bool on) { return on ? "True" : "False"; }
}  // namespace

void AppOpenAdManager::Fields(eng::FieldVisitor& v) {
    v("AndroidUnitID", AndroidUnitID);
    v("IOSUnitID", IOSUnitID);
    v("_gameManager", _gameManager);
}

void AppOpenAdManager::Awake() {
    eng::DontDestroyOnLoad(gameObject());
    _isFirstOpen = !UserData::CheckUniqueKey(IS_FIRST_OPEN_KEY);
    UserData::SetUniqueKey(IS_FIRST_OPEN_KEY);
    eng::Log::Info("===> AOA Is First Open {}", OnOff(_isFirstOpen));
}

GameManager* AppOpenAdManager::Boot() const {
    if (GameManager* boot = _gameManager.get()) return boot;
    return GameManager::Instance();
}

std::string AppOpenAdManager::UnitId() const {
    const std::string& unit = _isAndroid ? AndroidUnitID : IOSUnitID;
    return unit.empty() ? _testUnitId : unit;
}

void AppOpenAdManager::InitAOA() {
    _isInited = true;
    _isAndroid = true;
    LoadAppOpenAd();
}

bool AppOpenAdManager::CheckCanShow() const {
    using TallowindSDK::TW_Data;
    if (!TW_Data::GetBoolData("show_open_ads") || (_isFirstOpen && !TW_Data::GetBoolData("show_open_ads_first_open"))) {
        eng::Log::Info(" AOA Checking show condition false");
        return false;
    }
    eng::Log::Info(" AOA Checking show condition true");
    return true;
}

void AppOpenAdManager::LoadAppOpenAd() {
    // No app-open network is linked into this build: every request fails, which closes the
    // loading screen instead of leaving it waiting.
    OnLoadFailed(fmt::format("no app-open network is available for unit {}", UnitId()));
}

void AppOpenAdManager::OnLoadFailed(const std::string& error) {
    eng::Log::Info("app open ad failed to load an ad with error : {}", error);
    if (GameManager* boot = Boot()) boot->DoneLoading();
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (!CheckCanShow()) {
        if (GameManager* boot = Boot()) boot->DoneLoading();
        return;
    }
    // Nothing is ever loaded yet, so a show attempt asks for a load.
    LoadAppOpenAd();
}

void AppOpenAdManager::ShowMrec(bool isShow) {
    eng::Log::Info("show mrect {}", OnOff(isShow));
    GameManager* boot = Boot();
    const bool show = isShow && boot && boot->IsHome() && boot->IsShowMrec && !boot->IsShowDollHouse;
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(show, false);
}

void AppOpenAdManager::EnableMrec() {
    if (GameManager* boot = Boot()) boot->IsShowMrec = true;
    ShowMrec(true);
}

void AppOpenAdManager::ShowMrectInStory(bool isShow) {
    if (GameManager* boot = Boot()) boot->IsShowMrec = isShow;
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(isShow, false);
}

void AppOpenAdManager::HideMrec(bool isShow) {
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowMrec(isShow, false);
}
