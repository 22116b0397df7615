/*
 * Starts the mediation kit, hands it the ad units and sets the four format handlers going. Awake
 * collects the handlers, then starts the kit; when the kit reports back, OnSdkInitialized starts
 * the rewarded format, and the others follow once InitOtherAds has also been called, in whichever
 * order the two happen. Show requests are passed on to the handlers. Paid impressions go to
 * analytics in order and wait in _listTempImpressionData while it cannot take them. The flags for
 * the run are static, so they are reset by hand in Awake and at the engine's end.
 */
#include "sdk/Mediation/MediationManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/EngineEnd.h"
#include "sdk/FirebaseManager.h"
#include "sdk/GameHooks.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/Banner.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/Mrec.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/KitServices.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <fmt/format.h>

#include <algorithm>

namespace TallowindSDK {

namespace {

#if defined(__APPLE__) && TARGET_OS_IPHONE
constexpr bool kIPhonePlayer = true;
#else
// Every target other than iOS, macOS included, takes the ANDROID unit ids.
constexpr bool kIPhonePlayer = false;
#endif

// Non-empty entries, each once, in their order.
void AppendUnique(std::vector<std::string>& out, const std::vector<std::string>& units) {
    for (const std::string& unit : units) {
        // The search covers what earlier calls appended, so a unit shared by two formats is listed
        // once: {a, b} followed by {b, "", c} gives a, b, c.
        if (!unit.empty() && std::find(out.begin(), out.end(), unit) == out.end()) out.push_back(unit);
    }
}

template <class T>
T* HandlerOn(eng::GameObject* go) {
    // A handler already on the object wins, which keeps the settings it was loaded with.
    if (T* found = go->GetComponent<T>()) return found;
    TW_Utils::Log(fmt::format("the mediation object has no {}; one is added with no settings of its own", T::kTypeName),
                  LogType::Warning);
    return go->AddComponent<T>();
}

}  // namespace

// Looks in order for the cached instance, one already in the scene, the prefab and last a bare
// object. Gives null without an engine, and also after the manager was destroyed, so that late
// callers during shutdown do not make a new one.
MediationManager* MediationManager::Instance() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return nullptr;
    // The quit mark belongs to the engine whose id OnDestroy stored; under an engine with another
    // id it is stale and is dropped.
    if (_isQuit && engine->id() != quitEngine_) _isQuit = false;  // a new run
    if (_isQuit) return nullptr;
    if (MediationManager* cached = instance.get()) return cached;
    if (MediationManager* found = eng::FindObjectOfType<MediationManager>(true)) {
        instance = found;
        return found;
    }
    if (auto prefab = eng::Resources::Load<eng::Prefab>(PREFAB_PATH)) {
        if (eng::GameObject* go = eng::Instantiate(prefab)) {
            go->SetName(std::string(kTypeName));
            if (MediationManager* made = go->GetComponent<MediationManager>()) {
                instance = made;
                return made;
            }
            TW_Utils::Log(fmt::format("{} has no MediationManager on its root", PREFAB_PATH), LogType::Error);
            // Without the component the object is of no use, so it is removed before the fallback
            // below makes another.
            eng::Destroy(go);
        }
    }
    TW_Utils::Log(fmt::format("{} could not be made; the mediation runs with the built-in test units", PREFAB_PATH),
                  LogType::Warning);
    return TW_Singleton<MediationManager>::Instance();
}

// Looked up on each call and not cached, since the network can go away during a run; callers test
// for null each time.
services::MediationKit* MediationManager::Kit() {
    if (kitOverride_) return kitOverride_;
    services::KitServices* kit = KitStartup::Services();
    services::AdNetwork* network = kit ? kit->adNetwork() : nullptr;
    return network ? &network->mediation() : nullptr;
}

void MediationManager::UseKit(services::MediationKit* kit) { kitOverride_ = kit; }

// The quoted names are what the visitor gets, separate from the member names, so renaming a member
// must leave its string alone if stored data is to keep matching.
void MediationManager::Fields(eng::FieldVisitor& v) {
    v("SDK_KEY", SDK_KEY);
    v("_isDebug", _isDebug);
    v("INTERSTITIAL_ANDROID_ID", INTERSTITIAL_ANDROID_ID);
    v("INTERSTITIAL_IOS_ID", INTERSTITIAL_IOS_ID);
    v("REWARDED_ANDROID_ID", REWARDED_ANDROID_ID);
    v("REWARDED_IOS_ID", REWARDED_IOS_ID);
    v("BANNER_ANDROID_ID", BANNER_ANDROID_ID);
    v("BANNER_IOS_ID", BANNER_IOS_ID);
    v("_isAdaptiveBanner", _isAdaptiveBanner);
    v("_bannerPosition", _bannerPosition);
    v("MREC_ANDROID_ID", MREC_ANDROID_ID);
    v("MREC_IOS_ID", MREC_IOS_ID);
    v("_mrectPosition", _mrectPosition);
}

// Returns a reference to a member, valid only as long as this manager lives.
const std::vector<std::string>& MediationManager::INTERSTITIAL_ID() const {
    return kIPhonePlayer ? INTERSTITIAL_IOS_ID : INTERSTITIAL_ANDROID_ID;
}
const std::vector<std::string>& MediationManager::REWARDED_ID() const {
    return kIPhonePlayer ? REWARDED_IOS_ID : REWARDED_ANDROID_ID;
}
const std::string& MediationManager::BANNER_ID() const { return kIPhonePlayer ? BANNER_IOS_ID : BANNER_ANDROID_ID; }
const std::string& MediationManager::MREC_ID() const { return kIPhonePlayer ? MREC_IOS_ID : MREC_ANDROID_ID; }

// These four are null until TakeHandlers has run, so callers test the result.
Interstitials* MediationManager::InterAd() const { return _interAd.get(); }
Rewarded* MediationManager::RewardAd() const { return _rewardAd.get(); }
Banner* MediationManager::BannerAd() const { return _bannerAd.get(); }
Mrec* MediationManager::MrecAd() const { return _mrecAd.get(); }

void MediationManager::Awake() {
    // A new run starts with nothing on screen.
    isShowingAds_ = false;
    isInitialize_ = false;
    ForgetRunStateWithEngine();
    instance = this;
    // The handlers must be in place before the kit starts: OnSdkInitialized reaches for them and
    // skips a format whose reference is null.
    TakeHandlers();
    eng::DontDestroyOnLoad(gameObject());
    InitializeMediation();
}

void MediationManager::TakeHandlers() {
    eng::GameObject* go = gameObject();
    _interAd = HandlerOn<Interstitials>(go);
    _rewardAd = HandlerOn<Rewarded>(go);
    _bannerAd = HandlerOn<Banner>(go);
    _mrecAd = HandlerOn<Mrec>(go);
}

void MediationManager::InitializeMediation() {
    TW_Utils::Log("InitializeMediation");
    services::MediationKit* kit = Kit();
    if (!kit) {
        TW_Utils::Log("the mediation kit is not running; no advertisement will load in this run", LogType::Warning);
        return;
    }

    std::vector<std::string> fullScreen;
    AppendUnique(fullScreen, INTERSTITIAL_ID());
    AppendUnique(fullScreen, REWARDED_ID());
    std::string joined;
    // The comma goes before every unit but the first, so a and b give "a,b" and an empty list
    // gives an empty string.
    for (const std::string& unit : fullScreen) joined += (joined.empty() ? "" : ",") + unit;
    kit->SetExtraParameter(DISABLE_B2B_KEY, joined);
    eng::Log::Info("Mediation_testing: Disable B2B Inter & reward");

    eng::Ref<MediationManager> self(this);
    // Added before Initialize below, so that the completion notice cannot be missed even if the
    // kit sends it at once. The Ref covers a manager destroyed before the kit.
    listeners_.Add(*kit, kit->OnSdkInitialized, std::function<void()>([self] {
        if (MediationManager* m = self.get()) m->OnSdkInitialized();
    }));

    // Consent, sale and user settings are in place before Initialize starts the kit.
    kit->SetHasUserConsent(true);
    kit->SetDoNotSell(false);
    kit->SetUserId(USER_ID);

    std::vector<std::string> all = fullScreen;
    // The banner and medium rectangle join only this full list; the back-to-back setting above
    // covers just the full-screen units. An empty id is dropped by AppendUnique.
    AppendUnique(all, {BANNER_ID(), MREC_ID()});
    kit->Initialize(all);
}

// Acts on the first notice only. The rewarded format starts whatever MediationEnableAd says; that
// switch decides only whether IsInitialize turns true.
void MediationManager::OnSdkInitialized() {
    if (sdkInitialized_) return;
    sdkInitialized_ = true;
    eng::Log::Info("Mediation_testing: initialize mediation completed");
    if (Rewarded* rewarded = _rewardAd.get()) rewarded->InitializeRewardedAds();
    if (TW_Data::MediationEnableAd()) isInitialize_ = true;
    if (_isDebug) {
        if (services::MediationKit* kit = Kit()) kit->ShowMediationDebugger();
    }
    // InitOtherAds came before the kit was up and left its request here.
    if (otherAdsRequested_) StartOtherAds();
}

void MediationManager::Start() {
    IsShowingMrec = false;
    IsSkipResumeAds = true;  // no resume advertisement right after launch
    eng::Ref<MediationManager> self(this);
    firebaseListener_ = FirebaseManager::onFirebaseInitSuccess.AddListener([self] {
        if (MediationManager* m = self.get()) m->FlushImpressions();
    });
    // The Firebase event is static and outlives the engine, which can drop this object without
    // OnDestroy. The removal therefore also hangs on the engine's end and captures the id, not the
    // manager.
    EngineEnd::Add(nullptr, [id = firebaseListener_] { FirebaseManager::onFirebaseInitSuccess.RemoveListener(id); });
    services::MediationKit* kit = Kit();
    if (!kit) return;
    // One handler serves all four formats; the notification itself carries the unit and the
    // format.
    for (services::MediationKit::Events* events : {&kit->Interstitial, &kit->Rewarded, &kit->Banner, &kit->MRec}) {
        listeners_.Add(*kit, events->OnAdRevenuePaid,
                       std::function<void(std::string, services::AdInfo)>(
                           [self](const std::string& unit, const services::AdInfo& info) {
                               if (MediationManager* m = self.get()) m->OnAdRevenuePaidEvent(unit, info);
                           }));
    }
}

void MediationManager::OnDestroy() {
    RemoveListeners();
    // Stored so that Instance can tell this engine from a later one.
    if (eng::Engine* e = eng::Engine::TryCurrent()) quitEngine_ = e->id();
    TW_Singleton<MediationManager>::OnDestroy();
}

void MediationManager::RemoveListeners() {
    listeners_.RemoveFrom(Kit());
    if (firebaseListener_) FirebaseManager::onFirebaseInitSuccess.RemoveListener(firebaseListener_);
    // Zero means no listener, so a second call does not remove anything.
    firebaseListener_ = 0;
}

// With no handler the request is dropped and callBack is not called, unlike ShowRewarded, which
// answers false.
void MediationManager::ShowInterstitials(bool isResume, AdCallback callBack, bool isSplash) {
    if (Interstitials* inter = _interAd.get()) inter->ShowInterstitial(isResume, std::move(callBack), isSplash);
}

void MediationManager::ShowInterstitialsNoSplash(AdCallback callBack) {
    if (Interstitials* inter = _interAd.get()) inter->ShowInterstitialNoSplash(std::move(callBack));
}

bool MediationManager::CanShowAdsInter() const {
    const Interstitials* inter = _interAd.get();
    // Checks the interval only; whether an advertisement is loaded comes out when the request is
    // made.
    return inter && inter->IsEnoughTime();
}

void MediationManager::ShowRewarded(AdCallback callBack) {
    if (Rewarded* rewarded = _rewardAd.get()) {
        rewarded->ShowRewarded(std::move(callBack));
        return;
    }
    if (callBack) callBack(false);
    GameHooks::ShowToast(Rewarded::NO_ADS_TOAST);
}

void MediationManager::ShowBanner(bool isEnable, bool isCheck) {
    if (Banner* banner = _bannerAd.get()) banner->ShowBanner(isEnable);
    // A cover passes isCheck true to hide the banner, and IsShowingBanner still tells it
    // afterwards whether to bring the banner back.
    if (!isCheck) IsShowingBanner = isEnable;
}

void MediationManager::ShowMrec(bool isEnable, bool isCheck) {
    // With the switch off the whole call is ignored, and IsShowingMrec keeps its value.
    if (!TW_Data::GetBoolData("show_mrec_MAX")) return;
    if (Mrec* mrec = _mrecAd.get()) mrec->ShowMrec(isEnable);
    if (isEnable) GameHooks::CheckPosAdsBreak();
    if (!isCheck) IsShowingMrec = isEnable;
}

void MediationManager::ForgetRunStateWithEngine() {
    // The callback touches statics alone, so it can run after the manager is gone. It does not
    // invoke onAdsStateChange.
    EngineEnd::Add(&isShowingAds_, [] {
        isShowingAds_ = false;
        isInitialize_ = false;
        IsSkipResumeAds = false;
    });
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    // Listeners hear changes only: a second true in a row ends here.
    if (isShowingAds_ == isShowing) return;
    if (isShowing) ForgetRunStateWithEngine();
    // Set before the event goes out, so a listener that reads IsShowingAds sees the new state.
    isShowingAds_ = isShowing;
    onAdsStateChange.Invoke(isShowing);
}

void MediationManager::ResetTimeInter() {
    if (Interstitials* inter = _interAd.get()) inter->TimeInter(0);
    TW_Utils::Log("Reset Time");
}

void MediationManager::InitOtherAds() {
    // Remembered even when the kit is not up yet; OnSdkInitialized picks it up. Repeated calls are
    // harmless to the interstitial and banner, whose initialisers return once they have succeeded.
    otherAdsRequested_ = true;
    // The formats start once the kit is up; a gate that answers sooner waits for it.
    if (sdkInitialized_)
        StartOtherAds();
    else
        eng::Log::Info("Mediation_testing: other formats start once the mediation is initialised");
}

void MediationManager::StartOtherAds() {
    if (Interstitials* inter = _interAd.get()) inter->InitializeInterstitialAds();
    if (Banner* banner = _bannerAd.get()) banner->InitializeBannerAds(_isAdaptiveBanner, _bannerPosition);
    if (Mrec* mrec = _mrecAd.get()) mrec->InitializeMRecAds(_mrectPosition);
}

void MediationManager::InitBanner() {}

void MediationManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo) {
    // The unit named in the info wins; the notification's own argument fills in when that is
    // empty.
    const std::string& unit = adInfo.adUnitIdentifier.empty() ? adUnitId : adInfo.adUnitIdentifier;
    const ImpressionData record =
        ImpressionData::FromMediation(adInfo.networkName, unit, adInfo.format, adInfo.revenue);
    // Older records go first, so the analytics service sees them in their order.
    if (FirebaseManager::IsReady() && !_listTempImpressionData.empty()) FlushImpressions();
    FirebaseManager* analytics = FirebaseManager::IsReady() ? FirebaseManager::Instance() : nullptr;
    // A record is queued when analytics is not ready, refuses it, or still has older ones waiting.
    // With A and B queued and B refused by the flush, a new C joins behind it as B, C and the
    // order holds.
    if (!analytics || !_listTempImpressionData.empty() || !analytics->LogImpression(record)) {
        _listTempImpressionData.push_back(record);
    }
    // Revenue is reported straight away for every paid impression, whether or not its analytics
    // record had to wait.
    SDKManager::ReportAdRevenue(
        AdRevenue::Mediation(adInfo.networkName, unit, adInfo.format, adInfo.placement, adInfo.revenue));
}

void MediationManager::FlushImpressions() {
    FirebaseManager* analytics = FirebaseManager::IsReady() ? FirebaseManager::Instance() : nullptr;
    if (!analytics) return;
    std::size_t sent = 0;
    while (sent < _listTempImpressionData.size() && analytics->LogImpression(_listTempImpressionData[sent])) ++sent;
    // Sending stops at the first refusal and only the accepted front is erased: of five records
    // with the third refused, sent is 2 and three stay, the refused one first.
    _listTempImpressionData.erase(_listTempImpressionData.begin(),
                                  _listTempImpressionData.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace TallowindSDK
