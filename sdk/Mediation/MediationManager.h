#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "sdk/ImpressionData.h"
#include "sdk/Mediation/KitListeners.h"
#include "sdk/TW_Singleton.h"
#include "sdk/services/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

ENG_ENUM_NAMES(TallowindSDK::services::BannerPosition, "TopLeft", "TopCenter", "TopRight", "Centered", "CenterLeft",
               "CenterRight", "BottomLeft", "BottomCenter", "BottomRight");

namespace TallowindSDK {

class Interstitials;
class Rewarded;
class Banner;
class Mrec;

// The kit's front to the advertising mediation kit. Lives on one object with the four format
// handlers, kept across scene loads: starts the mediation kit with the game's ad units, starts
// the rewarded format as soon as the kit is up and the other formats when the ads gate allows
// (InitOtherAds), offers the show operations game code calls, remembers whether the banner and
// the medium rectangle are wanted (so a cover can hide and restore them), keeps the flag that a
// full-screen advertisement covers the screen, and reports paid impressions. Main thread only.
class MediationManager : public TW_Singleton<MediationManager> {
    ENG_TYPE(MediationManager)
public:
    using AdCallback = std::function<void(bool)>;

    // The object the boot makes: the front, its four handlers and the ad units.
    static constexpr std::string_view PREFAB_PATH = "prefabs/boot/MediationManager";
    static constexpr std::string_view USER_ID = "USER_ID";
    static constexpr std::string_view DISABLE_B2B_KEY = "disable_b2b_ad_unit_ids";

    // The running instance; the first call makes it from PREFAB_PATH (a bare object with the
    // built-in test units when the prefab cannot be loaded).
    static MediationManager* Instance();

    // The mediation kit every handler talks to: the one handed to UseKit, else the local ad
    // network's; nullptr when neither runs.
    static services::MediationKit* Kit();
    // Talks to this kit from now on (nullptr: the network's again). The kit must outlive its use.
    static void UseKit(services::MediationKit* kit);

    void Fields(eng::FieldVisitor& v) override;

    void ShowInterstitials(bool isResume, AdCallback callBack, bool isSplash);
    void ShowInterstitialsNoSplash(AdCallback callBack);
    // The ad-break check: the interstitial interval is reached within the break.
    bool CanShowAdsInter() const;
    void ShowRewarded(AdCallback callBack);
    // isCheck hides or shows without changing what is remembered as wanted.
    void ShowBanner(bool isEnable, bool isCheck);
    void ShowMrec(bool isEnable, bool isCheck);
    static void ToggleIsShowingAds(bool isShowing);
    void ResetTimeInter();
    // Starts the interstitial, banner and medium-rectangle formats; the ads gate calls it.
    void InitOtherAds();
    void InitBanner();

    // A paid impression of any of the four formats.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);

    static bool IsShowingAds() { return isShowingAds_; }
    static bool IsInitialize() { return isInitialize_; }
    static inline bool IsSkipResumeAds = false;
    // IsShowingAds, IsInitialize and IsSkipResumeAds go back to false when the current engine
    // ends (it drops its objects without OnDestroy). Anything that sets them calls this.
    static void ForgetRunStateWithEngine();
    static inline eng::UiEvent<bool> onAdsStateChange;

    // The ad units of this platform, by tier.
    const std::vector<std::string>& INTERSTITIAL_ID() const;
    const std::vector<std::string>& REWARDED_ID() const;
    const std::string& BANNER_ID() const;
    const std::string& MREC_ID() const;
    bool IsAdaptiveBanner() const { return _isAdaptiveBanner; }
    services::BannerPosition BannerPosition() const { return _bannerPosition; }
    services::BannerPosition MrectPosition() const { return _mrectPosition; }

    Interstitials* InterAd() const;
    Rewarded* RewardAd() const;
    Banner* BannerAd() const;
    Mrec* MrecAd() const;

    // Impressions waiting for the analytics service, oldest first.
    const std::vector<ImpressionData>& ListTempImpressionData() const { return _listTempImpressionData; }

    bool IsinitBanner = false;
    bool IsShowingMrec = false;
    bool IsShowingBanner = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeHandlers();
    void InitializeMediation();
    void OnSdkInitialized();
    void StartOtherAds();
    void FlushImpressions();
    void RemoveListeners();

    std::vector<ImpressionData> _listTempImpressionData;
    eng::Ref<Interstitials> _interAd;
    eng::Ref<Rewarded> _rewardAd;
    eng::Ref<Banner> _bannerAd;
    eng::Ref<Mrec> _mrecAd;

    std::string SDK_KEY;
    bool _isDebug = false;
    std::vector<std::string> INTERSTITIAL_ANDROID_ID{"tw-test-interstitial-t0", "tw-test-interstitial-t1"};
    std::vector<std::string> INTERSTITIAL_IOS_ID{"tw-test-interstitial-t0", "tw-test-interstitial-t1"};
    std::vector<std::string> REWARDED_ANDROID_ID{"tw-test-rewarded-t0", "tw-test-rewarded-t1"};
    std::vector<std::string> REWARDED_IOS_ID{"tw-test-rewarded-t0", "tw-test-rewarded-t1"};
    std::string BANNER_ANDROID_ID = "tw-test-banner";
    std::string BANNER_IOS_ID = "tw-test-banner";
    bool _isAdaptiveBanner = true;
    services::BannerPosition _bannerPosition = services::BannerPosition::BottomCenter;
    std::string MREC_ANDROID_ID = "tw-test-mrec";
    std::string MREC_IOS_ID = "tw-test-mrec";
    services::BannerPosition _mrectPosition = services::BannerPosition::Centered;

    KitListeners listeners_;
    int firebaseListener_ = 0;
    bool sdkInitialized_ = false;
    bool otherAdsRequested_ = false;

    static inline bool isShowingAds_ = false;
    static inline bool isInitialize_ = false;
    static inline services::MediationKit* kitOverride_ = nullptr;
    static inline std::uint64_t quitEngine_ = 0;
};

}  // namespace TallowindSDK
