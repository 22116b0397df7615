#pragma once

#include "engine/ui/UiEvent.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TallowindSDK::services {

// The local ad network: serves test creatives for every format the kit asks for. Loads take a
// configurable latency and succeed or fail by a per-unit pattern; full-screen formats are drawn
// as an in-game overlay with a close control; banner and rectangle views are drawn at their
// positions; every impression reports a paid value. Two kits talk to it: the mediation kit
// (interstitial, rewarded, banner, medium rectangle) and the app-open kit.
//
// Time: latencies, countdowns and retries run on the engine's unscaled clock, so a fixed-step run
// is deterministic and a paused game (time scale 0) still loads and closes advertisements.
// Every notification is raised on the main thread, never inside the call that caused it.

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
std::string_view AdFormatName(AdFormat format);  // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"

// What a paid notification and an impression record carry.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;  // AdFormatName
    std::string networkName = "Tallowind Test Network";
    std::string networkPlacement;  // "test_" + unit
    std::string placement;         // what the caller passed to Show, may be empty
    std::string creativeIdentifier;
    double revenue = 0.0;  // in `currency`, per impression
    std::string currency = "USD";
    std::string revenuePrecision = "exact";
    std::string countryCode;  // from the settings, "US" by default
};

struct AdError {
    int code = 0;  // 204 no fill, -1 other, -23 already showing, -24 not ready
    std::string message;
    bool operator==(const AdError&) const = default;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
BannerPosition BannerPositionFromName(std::string_view name, BannerPosition fallback);

// ads.json: in the data folder, or the file given by --ads-config. Every field is optional; a
// missing file is the defaults; a broken file or a wrong-typed field is logged and the default
// kept.
//   {
//     "latencyMs": 300,                     // every load
//     "initLatencyMs": 100,                 // kit start-up
//     "rewardedCountdownS": 5,              // a rewarded overlay earns after this
//     "refreshS": 30,                       // banner and rectangle auto refresh
//     "clickAwayS": 1,                      // a click keeps the app in the background this long
//     "revenue": 0.0125, "currency": "USD", "countryCode": "US",
//     "consentRegion": "EEA",               // "EEA": consent required here; "OTHER": not
//     "units": {                            // per ad unit; "*" for every other unit
//       "inter_t0": {"latencyMs": 500, "pattern": "FFS", "revenue": 0.02, "displayFails": false}
//     }
//   }
// pattern: loads of that unit succeed ('S') or fail with no fill ('F') in turn, repeating;
// empty or missing: always succeed.
struct AdUnitSettings {
    std::optional<int> latencyMs;
    std::string pattern;
    std::optional<double> revenue;
    bool displayFails = false;  // show fails with a display-failed notification
};

struct AdSettings {
    int latencyMs = 300;
    int initLatencyMs = 100;
    double rewardedCountdownS = 5.0;
    double refreshS = 30.0;
    double clickAwayS = 1.0;
    double revenue = 0.0125;
    std::string currency = "USD";
    std::string countryCode = "US";
    std::string consentRegion = "OTHER";
    std::map<std::string, AdUnitSettings> units;

    static constexpr const char* kFileName = "ads.json";
    static AdSettings FromJson(const nlohmann::json& doc);  // logs and skips what is wrong
    static AdSettings Load(const std::filesystem::path& file);
    const AdUnitSettings* UnitOrDefault(const std::string& unit) const;
};

// The mediation kit's surface, shaped like the real mediation kits the kit front was written for.
class MediationKit {
public:
    virtual ~MediationKit() = default;

    // Start-up: calls onInitialized once (latency initLatencyMs). Units not in adUnits still load.
    virtual void Initialize(const std::vector<std::string>& adUnits) = 0;
    virtual bool IsInitialized() const = 0;
    eng::UiEvent<> OnSdkInitialized;
    virtual void SetExtraParameter(std::string_view key, std::string_view value) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void ShowMediationDebugger() = 0;  // logs the units and their state

    // Interstitial, rewarded: one loaded advertisement per unit at most.
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement = {}) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement = {}) = 0;

    // Banner and rectangle: created once per unit, then loaded and refreshed by the kit (the
    // first load starts at creation; a success refreshes after 30 s while auto refresh is on).
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, std::string_view key, std::string_view value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, unsigned rgba) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void LoadBanner(const std::string& unit) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unit) = 0;
    virtual float GetAdaptiveBannerHeight(float width = -1) const = 0;  // points; -1: screen width
    virtual void CreateMRec(const std::string& unit, BannerPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& unit, float x, float y) = 0;  // kit coordinates
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;
    virtual void LoadMRec(const std::string& unit) = 0;
    virtual void StopMRecAutoRefresh(const std::string& unit) = 0;

    // Notifications per format. Display and hidden only for the full-screen formats; a rewarded
    // advertisement raises OnAdReceivedReward before OnAdHidden when its countdown ran out.
    struct Events {
        eng::UiEvent<std::string, AdInfo> OnAdLoaded;
        eng::UiEvent<std::string, AdError> OnAdLoadFailed;
        eng::UiEvent<std::string, AdInfo> OnAdDisplayed;
        eng::UiEvent<std::string, AdError, AdInfo> OnAdDisplayFailed;
        eng::UiEvent<std::string, AdInfo> OnAdClicked;
        eng::UiEvent<std::string, AdInfo> OnAdHidden;
        eng::UiEvent<std::string, AdInfo> OnAdRevenuePaid;
        eng::UiEvent<std::string, AdInfo> OnAdExpanded;
        eng::UiEvent<std::string, AdInfo> OnAdCollapsed;
        eng::UiEvent<std::string, AdReward, AdInfo> OnAdReceivedReward;
    };
    Events Interstitial, Rewarded, Banner, MRec;
};

// The app-open kit: a second network with its own load-and-show objects.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual bool CanShowAd() const = 0;  // loaded, not shown yet, not destroyed
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    eng::UiEvent<AdInfo> OnAdPaid;
    eng::UiEvent<> OnAdImpressionRecorded;
    eng::UiEvent<> OnAdClicked;
    eng::UiEvent<> OnAdFullScreenContentOpened;
    eng::UiEvent<> OnAdFullScreenContentClosed;
    eng::UiEvent<AdError> OnAdFullScreenContentFailed;
};

class AppOpenKit {
public:
    virtual ~AppOpenKit() = default;
    virtual void Initialize() = 0;
    virtual void SetRaiseEventsOnMainThread(bool) = 0;  // always on the main thread here; kept for the call
    // done(ad, nullptr) on success or (nullptr, error) on failure; `response` names the unit
    // and the latency, for the log.
    using LoadDone =
        std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error, const std::string& response)>;
    virtual void Load(const std::string& unit, LoadDone done) = 0;
    static constexpr const char* kTestUnitId = "tw-test-app-open";
};

// The network itself: owns both kits, the overlay and the views; one per engine, reached through
// KitServices. Also raises the app's foreground and background from the engine's lifecycle.
class AdNetwork {
public:
    explicit AdNetwork(AdSettings settings);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    MediationKit& mediation();
    AppOpenKit& appOpen();
    const AdSettings& settings() const;
    void SetSettings(AdSettings settings);  // tests change latency and patterns between loads

    // App state: true when the app comes to the foreground, false when it leaves.
    eng::UiEvent<bool> OnAppStateChanged;

    // What is on screen, for tests and the driver. The overlay is a GameObject named
    // "AdOverlay" (kept across scene loads) with children "Creative", "Countdown" and "Close";
    // its close control is tappable only when the advertisement may be closed (rewarded: at
    // any time, earning only when the countdown has run out).
    bool IsFullScreenShowing() const;
    std::optional<AdFormat> FullScreenFormat() const;
    double RewardedSecondsLeft() const;  // 0 when none or run out
    bool CloseFullScreen();              // what the close control does; false when none
    bool ClickFullScreen();              // a tap on the creative: click notification, app leaves and returns
    bool IsBannerVisible(const std::string& unit) const;
    bool IsMRecVisible(const std::string& unit) const;
    int LoadCount(const std::string& unit) const;  // loads asked for, all formats
    std::string FullScreenUnit() const;            // empty when none
    // Banner and rectangle views, in creation order. Kit coordinates: points from the top left
    // of the screen, which is 540 points wide (one point is two reference pixels of 1080).
    struct ViewState {
        std::string unit;
        AdFormat format = AdFormat::Banner;
        bool visible = false;  // shown and a creative loaded: drawn on screen
        float x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<ViewState> Views() const;
    static constexpr float kScreenWidthPoints = 540;
    static constexpr const char* kOverlayName = "AdOverlay";

    struct Impl;  // defined in AdNetwork.cpp, where both kits share it

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace TallowindSDK::services
