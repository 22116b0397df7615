/*
 * Replaces the ad kit with one that does no advertising work and answers from plain public fields.
 * Load, show, hide and similar requests go through Record into one list stamped with game time,
 * while settings land in maps and flags. A test fills `ready`, raises the events inherited from
 * the kit interface, and then reads back what the code under test asked for and when.
 */
#pragma once

#include "engine/core/Time.h"
#include "sdk/services/AdNetwork.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mediation_test {

namespace svc = TallowindSDK::services;

// A mediation kit that only records what it is asked; the test raises every notification itself
// (through the public Events), so each case decides exactly when a load succeeds or fails.
class FakeMediationKit final : public svc::MediationKit {
public:
    struct Call {
        std::string what;  // "LoadInterstitial", "ShowBanner", ...
        std::string unit;
        double time = 0;  // game time of the call
    };

    void Initialize(const std::vector<std::string>& adUnits) override {
        // `initialized` stays false here. It turns true in FinishInitialize, which lets a test
        // look at the time in between.
        initializedWith = adUnits;
        Record("Initialize", "");
    }
    bool IsInitialized() const override { return initialized; }
    // What the real kit does once its start-up latency has passed.
    void FinishInitialize() {
        // The flag is set before the event is raised, so a listener that asks IsInitialized()
        // already gets true.
        initialized = true;
        OnSdkInitialized.Invoke();
    }
    void SetExtraParameter(std::string_view key, std::string_view value) override {
        // Values are appended and not overwritten, so setting a key twice leaves two entries in
        // order and a repeated call can be seen.
        extraParameters[std::string(key)].push_back(std::string(value));
    }
    // This and the next two setters keep just the last value and add nothing to `calls`, so they
    // do not disturb checks on call order.
    void SetHasUserConsent(bool c) override { consent = c; }
    void SetDoNotSell(bool d) override { doNotSell = d; }
    void SetUserId(std::string_view id) override { userId = std::string(id); }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger", ""); }

    void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial", unit); }
    // Interstitials and rewarded ads share one `ready` set, keyed by unit id. Showing an ad does
    // not take its unit out, so the test has to erase it to model an ad that was used up.
    bool IsInterstitialReady(const std::string& unit) const override { return ready.contains(unit); }
    // The second argument is dropped, so a test cannot check it through the recorded call.
    void ShowInterstitial(const std::string& unit, const std::string&) override { Record("ShowInterstitial", unit); }
    void LoadRewardedAd(const std::string& unit) override { Record("LoadRewardedAd", unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.contains(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string&) override { Record("ShowRewardedAd", unit); }

    void CreateBanner(const std::string& unit, svc::BannerPosition position) override {
        // Banners and MRECs share this map. Creating the same unit again replaces its position,
        // while `calls` still shows both creations.
        positions[unit] = position;
        Record("CreateBanner", unit);
    }
    void SetBannerExtraParameter(const std::string& unit, std::string_view key, std::string_view value) override {
        // The unit is put before the key, so a banner's parameter is stored as "banner-a/key" and
        // stays apart from a kit-wide one of the same name in this map.
        extraParameters[unit + "/" + std::string(key)].push_back(std::string(value));
    }
    void SetBannerBackgroundColor(const std::string& unit, unsigned rgba) override { backgrounds[unit] = rgba; }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner", unit); }
    void HideBanner(const std::string& unit) override { Record("HideBanner", unit); }
    void LoadBanner(const std::string& unit) override { Record("LoadBanner", unit); }
    void StopBannerAutoRefresh(const std::string& unit) override { Record("StopBannerAutoRefresh", unit); }
    // The height is 50 whatever argument is passed, so layout results can be worked out
    // beforehand.
    float GetAdaptiveBannerHeight(float) const override { return 50; }
    void CreateMRec(const std::string& unit, svc::BannerPosition position) override {
        positions[unit] = position;
        Record("CreateMRec", unit);
    }
    void UpdateMRecPosition(const std::string& unit, float x, float y) override {
        // Just the latest place is kept here. The number of moves can be read from the recorded
        // calls.
        mrecPlaces[unit] = {x, y};
        Record("UpdateMRecPosition", unit);
    }
    void ShowMRec(const std::string& unit) override { Record("ShowMRec", unit); }
    void HideMRec(const std::string& unit) override { Record("HideMRec", unit); }
    void LoadMRec(const std::string& unit) override { Record("LoadMRec", unit); }
    void StopMRecAutoRefresh(const std::string& unit) override { Record("StopMRecAutoRefresh", unit); }

    // The calls named `what`, oldest first.
    std::vector<Call> Calls(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.what == what) out.push_back(c);
        }
        return out;
    }
    // Keeps the order across different kinds of call, which Calls() cannot show since it picks out
    // one kind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }

    // Builds the payload for a notification that the test raises itself. Apart from unit, format
    // and revenue the values are fixed, so expected results can name them directly.
    svc::AdInfo Info(const std::string& unit, const std::string& format, double revenue = 0.02) const {
        svc::AdInfo info;
        info.adUnitIdentifier = unit;
        info.format = format;
        info.networkName = "Fake Network";
        info.placement = "menu";
        info.revenue = revenue;
        return info;
    }

    std::vector<Call> calls;
    std::vector<std::string> initializedWith;
    std::map<std::string, std::vector<std::string>> extraParameters;
    std::map<std::string, svc::BannerPosition> positions;
    std::map<std::string, unsigned> backgrounds;
    std::map<std::string, std::pair<float, float>> mrecPlaces;
    std::set<std::string> ready;
    bool initialized = false;
    bool consent = false;
    // This starts as true, so a false found later must have come from SetDoNotSell. In the same
    // way, `consent` starts false and turns true only through its setter or the test.
    bool doNotSell = true;
    std::string userId;

private:
    void Record(const std::string& what, const std::string& unit) {
        // The stamp is game time and not wall time, so the gap between two calls, such as a retry
        // delay, can be compared with the frames that were run.
        calls.push_back({what, unit, eng::Time::timeAsDouble()});
    }
};

}  // namespace mediation_test
