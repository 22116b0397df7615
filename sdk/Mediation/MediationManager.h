#pragma once

#include "engine/ui/UiEvent.h"
#include "sdk/TW_Singleton.h"

#include <functional>

namespace TallowindSDK {

// The kit's front to the advertising mediation: the show operations game code calls, whether
// the banner and the medium rectangle are wanted on screen (so a cover can hide and restore
// them), and whether a full-screen advertisement covers the screen. Made on demand and kept
// across scene loads. Until the format handlers are in, requests are accepted, logged and
// answered with "no advertisement".
class MediationManager : public TW_Singleton<MediationManager> {
    ENG_TYPE(MediationManager)
public:
    using AdCallback = std::function<void(bool)>;

    void ShowInterstitials(bool isResume, AdCallback callBack, bool isSplash);
    void ShowInterstitialsNoSplash(AdCallback callBack);
    bool CanShowAdsInter() const;
    void ShowRewarded(AdCallback callBack);
    // isCheck hides or shows without changing what is remembered as wanted.
    void ShowBanner(bool isEnable, bool isCheck);
    void ShowMrec(bool isEnable, bool isCheck);
    static void ToggleIsShowingAds(bool isShowing);
    void ResetTimeInter();
    void InitOtherAds();
    void InitBanner();

    static bool IsShowingAds() { return isShowingAds_; }
    static bool IsInitialize() { return isInitialize_; }
    static inline bool IsSkipResumeAds = false;
    static inline eng::UiEvent<bool> onAdsStateChange;

    bool IsinitBanner = false;
    bool IsShowingMrec = false;
    bool IsShowingBanner = false;

protected:
    void Awake() override;
    void Start() override;

private:
    static inline bool isShowingAds_ = false;
    static inline bool isInitialize_ = false;
};

}  // namespace TallowindSDK
