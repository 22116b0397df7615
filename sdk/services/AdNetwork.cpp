/*
 * Simulates an advertising network inside the game, with a mediation kit for interstitials,
 * rewarded videos, banners and rectangles, and an app-open kit. Both kits are thin fronts over one
 * Impl, which keeps a record per ad unit, at most one full-screen showing, and the scene objects
 * that draw them. A load draws its outcome from the settings at once and reports it through the
 * timers after the unit's latency; show, close and click change the state at once and queue their
 * events with zero delay. A frame hook keeps the countdown and the visible views up to date and
 * rebuilds what a scene has destroyed.
 */
#include "sdk/services/AdNetwork.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/FrameTimers.h"
#include "sdk/services/KitScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace TallowindSDK::services {

namespace ks = kitscreen;

namespace {

// View sizes in points.
constexpr float kBannerWidth = 320, kBannerHeight = 50;
constexpr float kLeaderboardWidth = 728, kLeaderboardHeight = 90;
constexpr float kMRecWidth = 300, kMRecHeight = 250;
// Canvas units per point. Sizes and positions stay in points throughout the state and are
// multiplied by this only when UpdateView lays a view out.
constexpr float kReferencePerPoint = ks::kReferenceWidth / AdNetwork::kScreenWidthPoints;
// Countdowns are compared on a fixed-step clock whose sums land a hair short.
constexpr double kTimeSlack = 1e-6;

// Kept for the whole run because the app-open kit hands out the address of this one.
const AdError kNoFill{204, "No Fill"};
const AdError kAlreadyShowing{-23, "another full-screen advertisement is on screen"};
const AdError kNotReady{-24, "the advertisement is not ready"};
const AdError kDisplayFailed{-1, "the creative could not be displayed"};

std::string_view FormatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Rewarded: return "REWARDED VIDEO";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MEDIUM RECTANGLE";
        case AdFormat::AppOpen: return "APP OPEN";
    }
    // Every listed format returns inside the switch; the empty text is for a value outside the
    // enum.
    return "";
}

std::string_view CreativeArt(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "art/ads/Interstitial";
        case AdFormat::Rewarded: return "art/ads/Rewarded";
        case AdFormat::Banner: return "art/ads/Banner";
        case AdFormat::MRec: return "art/ads/MRec";
        case AdFormat::AppOpen: return "art/ads/AppOpen";
    }
    return "";
}

// The colour is packed as red, green, blue, alpha from the highest byte down, and each cast keeps
// the low eight bits of its shift. 0xFF8000FF gives red 255, green 128, blue 0 and alpha 255.
eng::Color FromRgba(unsigned rgba) {
    return eng::Color::FromBytes(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                                 static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
}

}  // namespace

// Declared ahead because Impl::Showing keeps a weak pointer to it, while the class itself needs
// the finished Impl.
class AppOpenAdImpl;

// ---------------------------------------------------------------------------------------------
// The network's state, shared by both kits.

struct AdNetwork::Impl {
    // One record per ad unit id, whatever the format. Full-screen units use the first group of
    // fields, views use both. App-open units use just the load count and the pattern position:
    // their readiness lives in the advertisement object handed to the caller.
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Interstitial;
        int loads = 0;
        int patternPos = 0;
        bool loading = false;
        bool loaded = false;  // full screen: one ready advertisement; views: a creative in place
        AdInfo info;
        // Banner and rectangle views.
        bool created = false;
        // What the game asked for, not what is visible: a view appears once it is both shown and
        // loaded, in whichever order the two happen.
        bool shown = false;
        bool autoRefresh = true;
        // A refresh that fell due while the view was hidden; SetViewShown starts it when the view
        // returns.
        bool refreshWhenShown = false;
        // Whether the creative in place has had its revenue event. A successful load clears it for
        // the new creative.
        bool paid = false;
        bool adaptive = false;
        FrameTimers::Id refreshTimer = 0;
        BannerPosition position = BannerPosition::BottomCenter;
        // Once set it wins over position, and nothing here clears it again.
        std::optional<eng::Vector2> customPosition;  // top left, points
        unsigned background = 0xFFFFFFFFu;
        eng::Ref<eng::GameObject> view;
        eng::Ref<eng::Text> label;
        eng::Ref<eng::Image> backgroundImage;
    };

    // The full-screen advertisement now on screen. It copies the unit, info and countdown, so
    // later loads or new settings do not change a showing already under way. The app-open object
    // is held weakly: the caller owns it and may drop it while it is on screen.
    struct Showing {
        AdFormat format;
        std::string unit;
        AdInfo info;
        double shownAt = 0;
        double countdown = 0;
        std::weak_ptr<AppOpenAdImpl> appOpenAd;
    };

    Impl(AdNetwork& owner, AdSettings s);
    ~Impl();

    // Loads and patterns.
    Unit& UnitFor(const std::string& id, AdFormat format);
    const Unit* FindUnit(const std::string& id) const;
    bool NextOutcome(Unit& u);
    double LatencyOf(const std::string& id) const;
    double RevenueOf(const std::string& id) const;
    bool DisplayFails(const std::string& id) const;
    AdInfo MakeInfo(const Unit& u) const;
    MediationKit::Events& EventsOf(AdFormat f);

    void LoadFullScreen(const std::string& id, AdFormat format);
    bool IsReady(const std::string& id, AdFormat format) const;
    void ShowFullScreen(const std::string& id, AdFormat format, const std::string& placement);
    void ShowAppOpen(const std::shared_ptr<AppOpenAdImpl>& ad);

    void CreateView(const std::string& id, AdFormat format, BannerPosition position);
    Unit* View(const std::string& id, AdFormat format, const char* what);
    void LoadView(const std::string& id, AdFormat format);
    void StartViewLoad(Unit& u);
    void SetViewShown(const std::string& id, AdFormat format, bool shown);
    void PayView(Unit& u);
    void ScheduleRefresh(Unit& u);
    void RefreshView(const std::string& id);
    void StopAutoRefresh(const std::string& id, AdFormat format);
    eng::Vector2 ViewSizePoints(const Unit& u) const;
    eng::Vector2 ViewTopLeftPoints(const Unit& u) const;
    float ScreenHeightPoints() const;
    void BuildView(Unit& u);
    void UpdateView(Unit& u);

    // Full screen.
    void BeginShowing(AdFormat format, const std::string& unit, const AdInfo& info, std::weak_ptr<AppOpenAdImpl> ad);
    void PresentOverlay();
    double SecondsLeft() const;
    bool Close();
    bool Click();
    void ClickView(const std::string& id);
    void LeaveAndReturn();
    void BuildOverlay();
    void UpdateOverlay();
    void EveryFrame();

    AdNetwork& owner;
    AdSettings settings;
    FrameTimers timers;
    // A life sign for app-open advertisements, which callers may keep longer than the network.
    // They hold it weakly and test it before they touch their raw network pointer, so no other
    // strong reference to it may be made.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::unique_ptr<MediationKit> mediation;
    std::unique_ptr<AppOpenKit> appOpen;
    // The engine current at construction, or null. With null there is no frame hook, no pause
    // listener and nothing built on screen, and the code that draws must cope with that.
    eng::Engine* engine = nullptr;
    int frameHook = 0;
    int lifecycleListener = 0;
    bool away = false;  // the app left for the advertiser's page

    // A map leaves its elements in place when others are added, and nothing here erases one, so a
    // Unit reference stays good while an event handler adds more units.
    std::map<std::string, Unit> units;
    // Ids of the created views in order of creation. An id enters once, because CreateView refuses
    // a unit that already has a view.
    std::vector<std::string> viewOrder;
    std::optional<Showing> showing;

    eng::Ref<eng::GameObject> overlay;
    eng::Ref<eng::GameObject> creative;
    eng::Ref<eng::Image> creativeImage;
    eng::Ref<eng::Text> formatText;
    eng::Ref<eng::Text> unitText;
    eng::Ref<eng::GameObject> countdown;
    eng::Ref<eng::Text> countdownText;
    eng::Ref<eng::GameObject> viewsRoot;
};

// ---------------------------------------------------------------------------------------------
// The mediation kit.

namespace {

// The public face of the network for four formats. Apart from its own start-up state and the
// stored privacy and user values, it passes calls on to Impl with the format filled in, so the
// rules for loading and showing sit there in one place.
class MediationKitImpl final : public MediationKit {
public:
    explicit MediationKitImpl(AdNetwork::Impl& net) : net_(net) {}

    void Initialize(const std::vector<std::string>& adUnits) override {
        // A second call while starting or after the start does nothing, so OnSdkInitialized is
        // raised once per kit. A caller that subscribes after that has to ask IsInitialized
        // instead.
        if (initialized_ || initializing_) {
            eng::Log::Info("ads: the mediation kit is already started");
            return;
        }
        initializing_ = true;
        eng::Log::Info("ads: mediation kit starting with {} ad units", adUnits.size());
        net_.timers.After(net_.settings.initLatencyMs / 1000.0, [this] {
            // Both flags change before the event, so a handler that asks IsInitialized already
            // gets true.
            initialized_ = true;
            initializing_ = false;
            eng::Log::Info("ads: mediation kit started");
            OnSdkInitialized.Invoke();
        });
    }
    bool IsInitialized() const override { return initialized_; }
    void SetExtraParameter(std::string_view key, std::string_view value) override {
        extras_[std::string(key)] = std::string(value);
    }
    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetUserId(std::string_view userId) override { userId_ = std::string(userId); }
    void ShowMediationDebugger() override {
        eng::Log::Info("ads debugger: started {}, consent {}, do not sell {}, user \"{}\"", initialized_, consent_,
                       doNotSell_, userId_);
        for (const auto& [key, value] : extras_) eng::Log::Info("ads debugger: extra {} = {}", key, value);
        for (const auto& [id, u] : net_.units) {
            eng::Log::Info("ads debugger: {} {} loads {} {}", AdFormatName(u.format), id, u.loads,
                           u.loading  ? "loading"
                           : u.loaded ? "ready"
                                      : "idle");
        }
    }

    void LoadInterstitial(const std::string& unit) override { net_.LoadFullScreen(unit, AdFormat::Interstitial); }
    bool IsInterstitialReady(const std::string& unit) const override {
        return net_.IsReady(unit, AdFormat::Interstitial);
    }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        net_.ShowFullScreen(unit, AdFormat::Interstitial, placement);
    }
    void LoadRewardedAd(const std::string& unit) override { net_.LoadFullScreen(unit, AdFormat::Rewarded); }
    bool IsRewardedAdReady(const std::string& unit) const override { return net_.IsReady(unit, AdFormat::Rewarded); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        net_.ShowFullScreen(unit, AdFormat::Rewarded, placement);
    }

    void CreateBanner(const std::string& unit, BannerPosition position) override {
        net_.CreateView(unit, AdFormat::Banner, position);
    }
    void SetBannerExtraParameter(const std::string& unit, std::string_view key, std::string_view value) override {
        if (auto* u = net_.View(unit, AdFormat::Banner, "SetBannerExtraParameter")) {
            // Only the exact text "true" switches the adaptive size on, and any other value
            // switches it off. Other keys change nothing, though the view is laid out again either
            // way.
            if (key == "adaptive_banner") u->adaptive = value == "true";
            net_.UpdateView(*u);
        }
    }
    void SetBannerBackgroundColor(const std::string& unit, unsigned rgba) override {
        if (auto* u = net_.View(unit, AdFormat::Banner, "SetBannerBackgroundColor")) {
            u->background = rgba;
            net_.UpdateView(*u);
        }
    }
    void ShowBanner(const std::string& unit) override { net_.SetViewShown(unit, AdFormat::Banner, true); }
    void HideBanner(const std::string& unit) override { net_.SetViewShown(unit, AdFormat::Banner, false); }
    void LoadBanner(const std::string& unit) override { net_.LoadView(unit, AdFormat::Banner); }
    void StopBannerAutoRefresh(const std::string& unit) override { net_.StopAutoRefresh(unit, AdFormat::Banner); }
    float GetAdaptiveBannerHeight(float width) const override {
        // A negative width stands for the full screen width. From 728 points up the height is 90,
        // below that 50, so a width of 400 gives 50.
        const float w = width < 0 ? AdNetwork::kScreenWidthPoints : width;
        return w >= kLeaderboardWidth ? kLeaderboardHeight : kBannerHeight;
    }
    void CreateMRec(const std::string& unit, BannerPosition position) override {
        net_.CreateView(unit, AdFormat::MRec, position);
    }
    void UpdateMRecPosition(const std::string& unit, float x, float y) override {
        auto* u = net_.View(unit, AdFormat::MRec, "UpdateMRecPosition");
        if (!u) return;
        // A NaN or infinite coordinate would go straight into the layout, so it is refused and the
        // view stays where it was.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            eng::Log::Warning("ads: UpdateMRecPosition({}, {}, {}) ignored: not a position", unit, x, y);
            return;
        }
        // Points from the top left corner of the screen, with y growing downwards. From here on
        // the position given at creation is ignored.
        u->customPosition = eng::Vector2(x, y);
        net_.UpdateView(*u);
    }
    void ShowMRec(const std::string& unit) override { net_.SetViewShown(unit, AdFormat::MRec, true); }
    void HideMRec(const std::string& unit) override { net_.SetViewShown(unit, AdFormat::MRec, false); }
    void LoadMRec(const std::string& unit) override { net_.LoadView(unit, AdFormat::MRec); }
    void StopMRecAutoRefresh(const std::string& unit) override { net_.StopAutoRefresh(unit, AdFormat::MRec); }

private:
    AdNetwork::Impl& net_;
    bool initialized_ = false;
    bool initializing_ = false;
    // These values are kept and printed by the debugger; none of them changes how loads fill or
    // what is shown.
    bool consent_ = false;
    bool doNotSell_ = false;
    std::string userId_;
    std::map<std::string, std::string> extras_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The app-open kit.

class AppOpenAdImpl final : public AppOpenAd, public std::enable_shared_from_this<AppOpenAdImpl> {
public:
    AppOpenAdImpl(AdNetwork::Impl& net, std::string unit, AdInfo info)
        : net_(&net), alive_(net.token), unit_(std::move(unit)), info_(std::move(info)) {}

    // False once the network is gone, or after the advertisement was used or destroyed. It does
    // not look at whether another one is on screen; Show finds that out and reports a failure.
    bool CanShowAd() const override { return !alive_.expired() && !shown_ && !destroyed_; }
    void Show() override {
        // With the network gone there are no timers left to carry an event, so a log line is the
        // only answer. This test has to come before any use of net_.
        if (alive_.expired()) {
            eng::Log::Warning("ads: an app-open advertisement outlived its network and cannot show");
            return;
        }
        if (shown_ || destroyed_) {
            // Held weakly, so a pending failure event does not keep alive an advertisement its
            // owner has dropped.
            std::weak_ptr<AppOpenAdImpl> self = weak_from_this();
            net_->timers.After(0, [self] {
                if (auto ad = self.lock())
                    ad->OnAdFullScreenContentFailed.Invoke(
                        AdError{-1, "this advertisement was already shown or destroyed"});
            });
            return;
        }
        // Needs the object to be owned by a shared_ptr, which holds because Load makes it with
        // make_shared.
        net_->ShowAppOpen(shared_from_this());
    }
    // Prevents a later Show. An advertisement already on screen stays there until it is closed.
    void Destroy() override { destroyed_ = true; }

    const std::string& unit() const { return unit_; }
    const AdInfo& info() const { return info_; }
    void MarkShown() { shown_ = true; }

private:
    AdNetwork::Impl* net_;
    std::weak_ptr<int> alive_;
    std::string unit_;
    AdInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

namespace {

// Hands out app-open advertisements as separate objects. The unit record supplies the load count
// and the pattern, while the object given to the callback carries its own events and its own used
// or destroyed state. Loads of one unit may overlap, and each one that fills yields its own
// object.
class AppOpenKitImpl final : public AppOpenKit {
public:
    explicit AppOpenKitImpl(AdNetwork::Impl& net) : net_(net) {}

    void Initialize() override {
        if (!initialized_) eng::Log::Info("ads: app-open kit started");
        initialized_ = true;
    }
    void SetRaiseEventsOnMainThread(bool) override {}

    void Load(const std::string& unit, LoadDone done) override {
        // Without a callback nobody could receive the advertisement, so the load is neither
        // counted nor allowed to use up a pattern letter.
        if (!done) return;
        if (unit.empty()) {
            net_.timers.After(0, [done] {
                // The error lives on the stack of this lambda, so the pointer passed to the
                // callback is good only during the call. A callback that wants the error later
                // must copy it.
                const AdError error{-1, "the ad unit is empty"};
                done(nullptr, &error, "no ad unit");
            });
            return;
        }
        AdNetwork::Impl::Unit& u = net_.UnitFor(unit, AdFormat::AppOpen);
        ++u.loads;
        // Drawn when the load starts, so outcomes follow the order of the requests even where
        // latencies differ.
        const bool fills = net_.NextOutcome(u);
        const double latency = net_.LatencyOf(unit);
        AdNetwork::Impl* net = &net_;
        net_.timers.After(latency, [net, unit, fills, latency, done] {
            AdNetwork::Impl::Unit& unitState = net->UnitFor(unit, AdFormat::AppOpen);
            const AdInfo info = net->MakeInfo(unitState);
            // The latency went from milliseconds to seconds by a division; rounding on the way
            // back keeps a value that lands just under a whole number from losing one.
            const std::string response =
                fmt::format("{} unit {} creative {} after {} ms", info.networkName, unit, info.creativeIdentifier,
                            static_cast<int>(std::lround(latency * 1000)));
            if (!fills) {
                done(nullptr, &kNoFill, response);
                return;
            }
            done(std::make_shared<AppOpenAdImpl>(*net, unit, info), nullptr, response);
        });
    }

private:
    AdNetwork::Impl& net_;
    bool initialized_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

AdNetwork::Impl::Impl(AdNetwork& o, AdSettings s)
    : owner(o), settings(std::move(s)), engine(eng::Engine::TryCurrent()) {
    // The kits only store the reference here, so they may be made while Impl is still under
    // construction. They come before the engine test because mediation() and appOpen() dereference
    // them in any case.
    mediation = std::make_unique<MediationKitImpl>(*this);
    appOpen = std::make_unique<AppOpenKitImpl>(*this);
    if (!engine) return;
    frameHook = engine->AddHook(eng::FramePhase::Input, [this] { EveryFrame(); });
    lifecycleListener = engine->Service<eng::AppLifecycle>().AddPauseListener([this](bool paused) {
        eng::Log::Info("ads: the app went to the {}", paused ? "background" : "foreground");
        // The listener gets true for paused, the event passes true for foreground, hence the
        // negation.
        owner.OnAppStateChanged.Invoke(!paused);
    });
}

AdNetwork::Impl::~Impl() {
    // The engine may be taking its services down: only what is still there is touched. The
    // objects go with the world.
    if (!engine) return;
    if (frameHook) engine->RemoveHook(frameHook);
    if (auto* lifecycle = engine->FindService<eng::AppLifecycle>()) lifecycle->RemoveListener(lifecycleListener);
}

// Finds or creates the record. The format counts only on creation: a later call with another
// format returns the existing record unchanged.
AdNetwork::Impl::Unit& AdNetwork::Impl::UnitFor(const std::string& id, AdFormat format) {
    auto [it, added] = units.try_emplace(id);
    if (added) {
        it->second.id = id;
        it->second.format = format;
    }
    return it->second;
}

// Looks up without creating, so a query about an unknown unit leaves no record behind.
const AdNetwork::Impl::Unit* AdNetwork::Impl::FindUnit(const std::string& id) const {
    auto it = units.find(id);
    return it == units.end() ? nullptr : &it->second;
}

// Reads the unit's pattern one letter per load and starts over at its end. "S" fills and any other
// letter does not, so "SF" gives fill, no fill, fill and so on. Without settings or with an empty
// pattern every load fills, and the position stays put.
bool AdNetwork::Impl::NextOutcome(Unit& u) {
    const AdUnitSettings* s = settings.UnitOrDefault(u.id);
    if (!s || s->pattern.empty()) return true;
    const char c = s->pattern[static_cast<std::size_t>(u.patternPos) % s->pattern.size()];
    ++u.patternPos;
    return c == 'S';
}

double AdNetwork::Impl::LatencyOf(const std::string& id) const {
    const AdUnitSettings* s = settings.UnitOrDefault(id);
    // The unit's own latency wins over the general one. Settings are in milliseconds and the
    // timers in seconds, so 250 becomes 0.25.
    return (s && s->latencyMs ? *s->latencyMs : settings.latencyMs) / 1000.0;
}

double AdNetwork::Impl::RevenueOf(const std::string& id) const {
    const AdUnitSettings* s = settings.UnitOrDefault(id);
    return s && s->revenue ? *s->revenue : settings.revenue;
}

bool AdNetwork::Impl::DisplayFails(const std::string& id) const {
    const AdUnitSettings* s = settings.UnitOrDefault(id);
    return s && s->displayFails;
}

AdInfo AdNetwork::Impl::MakeInfo(const Unit& u) const {
    AdInfo info;
    info.adUnitIdentifier = u.id;
    info.format = std::string(AdFormatName(u.format));
    info.networkPlacement = "test_" + u.id;
    // The load count makes the creative's name differ from load to load: the third load of unit
    // "a" is "a-3".
    info.creativeIdentifier = fmt::format("{}-{}", u.id, u.loads);
    info.revenue = RevenueOf(u.id);
    info.currency = settings.currency;
    info.countryCode = settings.countryCode;
    return info;
}

// Selects the event group of a format. App-open events are raised on the advertisement object, so
// the callers here do not ask for that format, and interstitial serves as the default.
MediationKit::Events& AdNetwork::Impl::EventsOf(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return mediation->Rewarded;
        case AdFormat::Banner: return mediation->Banner;
        case AdFormat::MRec: return mediation->MRec;
        default: return mediation->Interstitial;
    }
}

// --- interstitial and rewarded ----------------------------------------------------------------

void AdNetwork::Impl::LoadFullScreen(const std::string& id, AdFormat format) {
    if (id.empty()) {
        eng::Log::Warning("ads: a {} load without an ad unit is ignored", AdFormatName(format));
        return;
    }
    Unit& u = UnitFor(id, format);
    // One load at a time per unit. The load under way will report for both callers, so the second
    // draws no outcome and is not counted.
    if (u.loading) {
        eng::Log::Info("ads: {} {} is already loading", AdFormatName(format), id);
        return;
    }
    if (u.loaded) {  // the ready one is reported again
        timers.After(0, [this, id, format] {
            // Checked again when the timer fires, because a show in between may have used the
            // advertisement up; reporting it then would promise one that is gone.
            if (const Unit* unit = FindUnit(id); unit && unit->loaded)
                EventsOf(format).OnAdLoaded.Invoke(id, unit->info);
        });
        return;
    }
    ++u.loads;
    u.loading = true;
    const bool fills = NextOutcome(u);
    timers.After(LatencyOf(id), [this, id, format, fills] {
        Unit& unit = UnitFor(id, format);
        // The state is settled before the event goes out, so a handler may start the next load or
        // show the advertisement straight from its callback.
        unit.loading = false;
        if (!fills) {
            EventsOf(format).OnAdLoadFailed.Invoke(id, kNoFill);
            return;
        }
        unit.loaded = true;
        unit.info = MakeInfo(unit);
        EventsOf(format).OnAdLoaded.Invoke(id, unit.info);
    });
}

bool AdNetwork::Impl::IsReady(const std::string& id, AdFormat) const {
    const Unit* u = FindUnit(id);
    return u && u->loaded && !u->loading;
}

void AdNetwork::Impl::ShowFullScreen(const std::string& id, AdFormat format, const std::string& placement) {
    // An empty id gets no record, otherwise a nameless unit would enter the map. It falls through
    // to the not-ready failure below.
    Unit* u = id.empty() ? nullptr : &UnitFor(id, format);
    // Copied now, because the events go out later, when the unit may hold other data. A unit that
    // is not ready still gets an info built from the settings, so the failure event can name it.
    AdInfo info = u ? (u->loaded ? u->info : MakeInfo(*u)) : AdInfo{};
    info.placement = placement;
    auto fail = [this, id, format, info](const AdError& error) {
        eng::Log::Info("ads: {} {} could not show: {}", AdFormatName(format), id, error.message);
        timers.After(0,
                     [this, id, format, info, error] { EventsOf(format).OnAdDisplayFailed.Invoke(id, error, info); });
    };
    // Tested before the advertisement is used up: one refused because another is on screen stays
    // loaded and can be shown later.
    if (showing) return fail(kAlreadyShowing);
    if (!u || !u->loaded) return fail(kNotReady);
    u->loaded = false;  // shown or not, this advertisement is used up
    if (DisplayFails(id)) return fail(kDisplayFailed);
    BeginShowing(format, id, info, {});
    // Displayed comes before revenue, and both are queued, so a handler does not run inside the
    // caller's show call.
    timers.After(0, [this, id, format, info] {
        EventsOf(format).OnAdDisplayed.Invoke(id, info);
        EventsOf(format).OnAdRevenuePaid.Invoke(id, info);
    });
}

void AdNetwork::Impl::ShowAppOpen(const std::shared_ptr<AppOpenAdImpl>& ad) {
    std::weak_ptr<AppOpenAdImpl> weak = ad;
    auto fail = [this, weak](const AdError& error) {
        eng::Log::Info("ads: app-open advertisement could not show: {}", error.message);
        timers.After(0, [weak, error] {
            if (auto a = weak.lock()) a->OnAdFullScreenContentFailed.Invoke(error);
        });
    };
    if (showing) return fail(kAlreadyShowing);
    // Marked only after the test above, so an advertisement refused because the screen is taken
    // can be shown again later. A display failure, in contrast, uses it up.
    ad->MarkShown();
    if (DisplayFails(ad->unit())) return fail(kDisplayFailed);
    BeginShowing(AdFormat::AppOpen, ad->unit(), ad->info(), weak);
    // The weak pointer lets the owner drop the advertisement at any moment; its events then simply
    // do not arrive.
    timers.After(0, [weak] {
        auto a = weak.lock();
        if (!a) return;
        a->OnAdFullScreenContentOpened.Invoke();
        a->OnAdImpressionRecorded.Invoke();
        a->OnAdPaid.Invoke(a->info());
    });
}

void AdNetwork::Impl::BeginShowing(AdFormat format, const std::string& unit, const AdInfo& info,
                                   std::weak_ptr<AppOpenAdImpl> ad) {
    Showing s;
    s.format = format;
    s.unit = unit;
    s.info = info;
    // Taken from the timers' clock, the same one SecondsLeft reads. A different clock on either
    // side would make the countdown wrong.
    s.shownAt = timers.Now();
    s.countdown = format == AdFormat::Rewarded ? settings.rewardedCountdownS : 0;
    s.appOpenAd = std::move(ad);
    // Has to be in place before PresentOverlay, which does nothing without it.
    showing = std::move(s);
    eng::Log::Info("ads: showing {} {}", AdFormatName(format), unit);
    PresentOverlay();
}

// Fills the overlay from the current showing. It serves both a new showing and one whose overlay
// was destroyed, so it leaves the start time and countdown alone.
void AdNetwork::Impl::PresentOverlay() {
    BuildOverlay();
    // Without an engine there is no overlay. The showing stands all the same, so Close and Click
    // still work and still raise their events.
    if (!overlay || !showing) return;
    const AdFormat format = showing->format;
    if (creativeImage) creativeImage->SetSprite(eng::Resources::Load<eng::Sprite>(CreativeArt(format)));
    if (formatText) formatText->SetText(std::string(FormatTitle(format)));
    if (unitText) unitText->SetText("ad unit " + showing->unit);
    if (countdown) countdown->SetActive(format == AdFormat::Rewarded);
    overlay->SetActive(true);
    UpdateOverlay();
}

// Time left before the reward, and 0 for other formats or when nothing is showing. With a
// countdown of 5 and 3 seconds gone it gives 2; a remainder of a millionth of a second or less
// counts as finished.
double AdNetwork::Impl::SecondsLeft() const {
    if (!showing || showing->format != AdFormat::Rewarded) return 0;
    const double left = showing->countdown - (timers.Now() - showing->shownAt);
    return left > kTimeSlack ? left : 0;
}

bool AdNetwork::Impl::Close() {
    if (!showing) return false;
    // A copy, because the reset below empties the original while the log line and the queued
    // events still need its contents.
    const Showing s = *showing;
    // Must be worked out before the reset: with nothing showing SecondsLeft returns 0, and every
    // early close of a rewarded advertisement would then count as earned.
    const bool earned = s.format == AdFormat::Rewarded && SecondsLeft() <= 0;
    showing.reset();
    if (overlay) overlay->SetActive(false);
    // The creative's art is loaded again for the next one; until then it costs nothing.
    if (creativeImage) creativeImage->SetSprite(nullptr);
    eng::Log::Info("ads: {} {} closed{}", AdFormatName(s.format), s.unit,
                   s.format == AdFormat::Rewarded ? (earned ? ", reward earned" : " before its reward") : "");
    if (s.format == AdFormat::AppOpen) {
        timers.After(0, [weak = s.appOpenAd] {
            if (auto a = weak.lock()) a->OnAdFullScreenContentClosed.Invoke();
        });
        return true;
    }
    timers.After(0, [this, s, earned] {
        MediationKit::Events& ev = EventsOf(s.format);
        // The reward goes out before the hidden event, so a handler that settles matters on hidden
        // already knows whether it was earned.
        if (earned) ev.OnAdReceivedReward.Invoke(s.unit, AdReward{}, s.info);
        ev.OnAdHidden.Invoke(s.unit, s.info);
    });
    return true;
}

bool AdNetwork::Impl::Click() {
    if (!showing) return false;
    const Showing s = *showing;
    eng::Log::Info("ads: {} {} clicked", AdFormatName(s.format), s.unit);
    if (s.format == AdFormat::AppOpen) {
        timers.After(0, [weak = s.appOpenAd] {
            if (auto a = weak.lock()) a->OnAdClicked.Invoke();
        });
    } else {
        timers.After(0, [this, s] { EventsOf(s.format).OnAdClicked.Invoke(s.unit, s.info); });
    }
    // A click leaves the advertisement on screen: the player returns to it and still has to close
    // it.
    LeaveAndReturn();
    return true;
}

void AdNetwork::Impl::ClickView(const std::string& id) {
    const Unit* u = FindUnit(id);
    // A view without a creative has nothing to click.
    if (!u || !u->loaded) return;
    eng::Log::Info("ads: {} {} clicked", AdFormatName(u->format), id);
    const AdFormat format = u->format;
    const AdInfo info = u->info;
    timers.After(0, [this, id, format, info] { EventsOf(format).OnAdClicked.Invoke(id, info); });
    LeaveAndReturn();
}

// The advertiser's page opens outside the game: the app goes to the background and comes back.
void AdNetwork::Impl::LeaveAndReturn() {
    // A further click during a trip raises its own click event but starts no second trip, so pause
    // and resume stay paired. The flag is set here and not in the timer, which also covers two
    // clicks before the timer fires.
    if (away || !engine) return;
    away = true;
    timers.After(0, [this] {
        engine->Service<eng::AppLifecycle>().SimulatePause(true);
        // Started from inside the first timer, so the time away is counted from the moment the app
        // went to the background.
        timers.After(settings.clickAwayS, [this] {
            away = false;
            engine->Service<eng::AppLifecycle>().SimulatePause(false);
        });
    });
}

// --- banner and rectangle ---------------------------------------------------------------------

void AdNetwork::Impl::CreateView(const std::string& id, AdFormat format, BannerPosition position) {
    if (id.empty()) {
        eng::Log::Warning("ads: a {} without an ad unit is not created", AdFormatName(format));
        return;
    }
    Unit& u = UnitFor(id, format);
    if (u.created) {
        eng::Log::Info("ads: {} {} already exists", AdFormatName(format), id);
        return;
    }
    u.format = format;
    // Set before BuildView, which ends in UpdateView, and that returns at once for a unit not
    // marked as created.
    u.created = true;
    u.position = position;
    viewOrder.push_back(id);
    BuildView(u);
    // A new view starts loading on its own but stays hidden until SetViewShown.
    StartViewLoad(u);
}

// The gate for calls on an existing view: the unit must have been created with this very format.
// Otherwise it logs what was attempted and returns null, which the callers take as nothing to do.
AdNetwork::Impl::Unit* AdNetwork::Impl::View(const std::string& id, AdFormat format, const char* what) {
    auto it = units.find(id);
    if (it == units.end() || !it->second.created || it->second.format != format) {
        eng::Log::Warning("ads: {} for {} {} that was never created is ignored", what, AdFormatName(format), id);
        return nullptr;
    }
    return &it->second;
}

void AdNetwork::Impl::LoadView(const std::string& id, AdFormat format) {
    Unit* u = View(id, format, "a load");
    if (!u) return;
    if (u->loading) {
        eng::Log::Info("ads: {} {} is already loading", AdFormatName(format), id);
        return;
    }
    // A load by hand replaces the refresh that was due, so the two do not follow each other
    // closely. Success schedules the next one from its own finish.
    timers.Cancel(u->refreshTimer);
    u->refreshWhenShown = false;
    StartViewLoad(*u);
}

void AdNetwork::Impl::StartViewLoad(Unit& u) {
    ++u.loads;
    u.loading = true;
    const bool fills = NextOutcome(u);
    const std::string id = u.id;
    timers.After(LatencyOf(id), [this, id, fills] {
        // Looked up by id when the timer fires, so the callback does not rely on a reference taken
        // when the load began.
        auto it = units.find(id);
        if (it == units.end()) return;
        Unit& unit = it->second;
        unit.loading = false;
        if (!fills) {
            // A failed refresh keeps the creative on screen; the kit's front decides on retries.
            EventsOf(unit.format).OnAdLoadFailed.Invoke(id, kNoFill);
            // No refresh is scheduled on this path. The chain of refreshes resumes with the next
            // load that succeeds.
            return;
        }
        unit.loaded = true;
        unit.paid = false;
        unit.info = MakeInfo(unit);
        // The view is brought up to date before the event, so a handler already finds the new
        // creative in place.
        UpdateView(unit);
        EventsOf(unit.format).OnAdLoaded.Invoke(id, unit.info);
        if (unit.shown) PayView(unit);
        ScheduleRefresh(unit);
    });
}

void AdNetwork::Impl::ScheduleRefresh(Unit& u) {
    // The previous timer goes first, so a unit has at most one refresh pending.
    timers.Cancel(u.refreshTimer);
    u.refreshTimer = 0;
    if (!u.autoRefresh) return;
    const std::string id = u.id;
    u.refreshTimer = timers.After(settings.refreshS, [this, id] { RefreshView(id); });
}

void AdNetwork::Impl::RefreshView(const std::string& id) {
    auto it = units.find(id);
    if (it == units.end()) return;
    Unit& u = it->second;
    u.refreshTimer = 0;
    // A load already under way schedules the following refresh itself when it succeeds.
    if (!u.autoRefresh || u.loading) return;
    if (!u.shown) {  // hidden views wait with their refresh until they are back
        u.refreshWhenShown = true;
        return;
    }
    StartViewLoad(u);
}

void AdNetwork::Impl::StopAutoRefresh(const std::string& id, AdFormat format) {
    Unit* u = View(id, format, "stopping the auto refresh");
    if (!u) return;
    // Stops what follows, not a load already running: that one still delivers its creative, and
    // ScheduleRefresh then declines to go on.
    u->autoRefresh = false;
    u->refreshWhenShown = false;
    timers.Cancel(u->refreshTimer);
    u->refreshTimer = 0;
}

void AdNetwork::Impl::SetViewShown(const std::string& id, AdFormat format, bool shown) {
    Unit* u = View(id, format, shown ? "show" : "hide");
    // Repeating the current state does nothing. A view starts out hidden, so hiding it before its
    // first show has no effect either.
    if (!u || u->shown == shown) return;
    u->shown = shown;
    UpdateView(*u);
    if (!shown) return;
    // Covers a creative that finished loading while hidden. One already paid is not paid again
    // when the view comes back; one still loading is paid from its load callback.
    if (u->loaded && !u->paid) PayView(*u);
    if (u->refreshWhenShown && !u->loading) {
        u->refreshWhenShown = false;
        StartViewLoad(*u);
    }
}

// One paid impression per creative, once it is on screen.
void AdNetwork::Impl::PayView(Unit& u) {
    u.paid = true;
    const std::string id = u.id;
    const AdFormat format = u.format;
    // Copied because a refresh may replace the unit's info before the event goes out.
    const AdInfo info = u.info;
    timers.After(0, [this, id, format, info] { EventsOf(format).OnAdRevenuePaid.Invoke(id, info); });
}

float AdNetwork::Impl::ScreenHeightPoints() const {
    const eng::Vector2 px = ks::ScreenSizePixels();
    // The width in points is fixed and the height follows the screen's proportions: at 1000 by
    // 2000 pixels the screen is twice as high as it is wide in points too.
    return AdNetwork::kScreenWidthPoints * px.y / px.x;
}

eng::Vector2 AdNetwork::Impl::ViewSizePoints(const Unit& u) const {
    if (u.format == AdFormat::MRec) return {kMRecWidth, kMRecHeight};
    if (u.adaptive)
        return {AdNetwork::kScreenWidthPoints, mediation->GetAdaptiveBannerHeight(AdNetwork::kScreenWidthPoints)};
    return {kBannerWidth, kBannerHeight};
}

// Finds the top left corner in points, y downwards. It starts from the centre, and each case
// overrides only the axes its position pins to an edge. On a screen of 400 by 800 points a 320 by
// 50 banner at BottomCenter keeps x = 40 and gets y = 750.
eng::Vector2 AdNetwork::Impl::ViewTopLeftPoints(const Unit& u) const {
    if (u.customPosition) return *u.customPosition;
    const eng::Vector2 size = ViewSizePoints(u);
    const float w = AdNetwork::kScreenWidthPoints, h = ScreenHeightPoints();
    float x = (w - size.x) / 2, y = (h - size.y) / 2;
    switch (u.position) {
        case BannerPosition::TopLeft:
            x = 0;
            y = 0;
            break;
        case BannerPosition::TopCenter: y = 0; break;
        case BannerPosition::TopRight:
            x = w - size.x;
            y = 0;
            break;
        case BannerPosition::Centered: break;
        case BannerPosition::CenterLeft: x = 0; break;
        case BannerPosition::CenterRight: x = w - size.x; break;
        case BannerPosition::BottomLeft:
            x = 0;
            y = h - size.y;
            break;
        case BannerPosition::BottomCenter: y = h - size.y; break;
        case BannerPosition::BottomRight:
            x = w - size.x;
            y = h - size.y;
            break;
    }
    return {x, y};
}

// Makes the scene objects of one view under a canvas root that all views share. Anchors and pivot
// sit at the top left corner, which lets UpdateView use its corner position directly. The size
// given here is a placeholder that the closing UpdateView replaces.
void AdNetwork::Impl::BuildView(Unit& u) {
    if (!engine) return;
    if (!viewsRoot) viewsRoot = ks::MakeCanvasRoot("AdViews", ks::kViewsOrder);
    const bool mrec = u.format == AdFormat::MRec;
    eng::GameObject* view =
        ks::MakeRect(mrec ? "AdMRec" : "AdBanner", viewsRoot.get(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
    u.view = view;
    u.backgroundImage = ks::AddImage(view, "", FromRgba(u.background), false);
    // A rectangle keeps a clear background for good, as UpdateView applies the unit's colour to
    // banners only.
    if (mrec) u.backgroundImage->SetColor(eng::Color::Clear());
    eng::GameObject* art = ks::MakeStretched("Creative", view);
    // The art takes no taps, so they reach the tap area on the view itself.
    ks::AddImage(art, CreativeArt(u.format))->SetRaycastTarget(false);
    eng::GameObject* label =
        mrec ? ks::MakeRect("Label", art, {0.1f, 0.08f}, {0.9f, 0.42f}, {0.5f, 0.5f}, {0, 0}, {0, 0})
             : ks::MakeRect("Label", art, {0.24f, 0}, {0.97f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    u.label = ks::AddText(label, "", mrec ? 34 : 30, ks::Hex("#4A3B52"), eng::TextAnchor::MiddleCenter, true);
    auto* tap = view->AddComponent<ks::TapArea>();
    const std::string id = u.id;
    tap->onTap = [this, id] { ClickView(id); };
    UpdateView(u);
}

// Brings the scene objects in line with the record and may be called at any time, even with
// nothing changed. It and BuildView call each other, but the recursion ends at once, because
// BuildView has set the view before it calls back.
void AdNetwork::Impl::UpdateView(Unit& u) {
    if (!u.created) return;
    if (!u.view) BuildView(u);  // someone destroyed it
    // Still missing when there is no engine to build with.
    if (!u.view) return;
    const eng::Vector2 size = ViewSizePoints(u), topLeft = ViewTopLeftPoints(u);
    if (eng::RectTransform* rt = ks::Rect(u.view.get())) {
        rt->SetSizeDelta(size * kReferencePerPoint);
        // Canvas y grows upwards from the top left anchor while points count downwards, hence the
        // minus sign.
        rt->SetAnchoredPosition({topLeft.x * kReferencePerPoint, -topLeft.y * kReferencePerPoint});
    }
    if (u.backgroundImage && u.format == AdFormat::Banner) u.backgroundImage->SetColor(FromRgba(u.background));
    if (u.label) {
        u.label->SetText(u.format == AdFormat::MRec ? fmt::format("Tallowind Test Ad\n{}", u.id)
                                                    : fmt::format("Tallowind Test Ad · {}", u.id));
    }
    u.view->SetActive(u.shown && u.loaded);
}

// --- the overlay --------------------------------------------------------------------------------

void AdNetwork::Impl::BuildOverlay() {
    if (overlay || !engine) return;
    eng::GameObject* root = ks::MakeCanvasRoot(AdNetwork::kOverlayName, ks::kOverlayOrder);
    ks::AddImage(root, "", ks::Hex("#2E2A3A", 0.94f), false);  // blocks the game below

    eng::GameObject* card =
        ks::MakeRect("Creative", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 1500});
    creativeImage = ks::AddImage(card, CreativeArt(AdFormat::Interstitial));
    auto* tapCard = card->AddComponent<ks::TapArea>();
    tapCard->onTap = [this] { Click(); };
    const eng::Color ink = ks::Hex("#4A3B52"), softInk = ks::Hex("#7A6A82");
    ks::AddText(ks::MakeRect("Title", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -265}, {760, 90}),
                "Tallowind Test Ad", 60, ink, eng::TextAnchor::MiddleCenter, true);
    formatText =
        ks::AddText(ks::MakeRect("Format", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -355}, {760, 70}), "",
                    44, ks::Hex("#E4572E"), eng::TextAnchor::MiddleCenter, true);
    unitText = ks::AddText(ks::MakeRect("Unit", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -435}, {760, 60}),
                           "", 36, softInk);
    ks::AddText(ks::MakeRect("Hint", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -560}, {760, 60}),
                "Tap the card to visit the advertiser", 32, softInk);

    // The pill is 720 by 96 and the clock covers x from 28 to 76. The text is 124 narrower than
    // the pill, so 596 wide, and moved 26 to the right: it runs from 88 to 684.
    eng::GameObject* count = ks::MakeRect("Countdown", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {720, 96});
    ks::AddImage(count, "art/ads/Pill", eng::Color::White(), false)->SetRaycastTarget(false);
    ks::AddImage(ks::MakeRect("Icon", count, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {48, 48}), "art/ads/Clock")
        ->SetRaycastTarget(false);
    // Right of the clock, clear of the pill's rounded ends.
    countdownText = ks::AddText(ks::MakeRect("Text", count, {0, 0}, {1, 1}, {0.5f, 0.5f}, {26, 0}, {-124, -24}), "", 44,
                                ink, eng::TextAnchor::MiddleCenter, true);
    countdown = count;

    eng::GameObject* close = ks::MakeRect("Close", root, {1, 1}, {1, 1}, {1, 1}, {-36, -44}, {128, 128});
    ks::AddImage(close, "art/ads/Close");
    auto* tapClose = close->AddComponent<ks::TapArea>();
    // The button works from the first moment. Closing a rewarded advertisement early is allowed,
    // and Close then leaves out the reward.
    tapClose->onTap = [this] { Close(); };

    creative = card;
    overlay = root;
    root->SetActive(false);
}

void AdNetwork::Impl::UpdateOverlay() {
    if (!showing || !countdownText || showing->format != AdFormat::Rewarded) return;
    const double left = SecondsLeft();
    // Rounds up, so the text reaches the final message only when the reward is due. Taking off the
    // slack first keeps a remainder a hair above 2 from showing as 3.
    countdownText->SetText(left > 0 ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(left - kTimeSlack)))
                                    : std::string("Reward earned! Close the ad"));
}

// Runs in the engine's input phase. Besides the countdown it repairs the scene: an overlay or a
// shown view that was destroyed with its scene is built again from the state kept here.
void AdNetwork::Impl::EveryFrame() {
    if (showing) {
        if (!overlay) PresentOverlay();  // destroyed under us: put it back, countdown and all
        UpdateOverlay();
    }
    for (const std::string& id : viewOrder) {
        // Hidden views are skipped; SetViewShown updates them when they return.
        if (auto it = units.find(id); it != units.end() && it->second.shown) UpdateView(it->second);
    }
}

// ---------------------------------------------------------------------------------------------

AdNetwork::AdNetwork(AdSettings settings) : impl_(std::make_unique<Impl>(*this, std::move(settings))) {}
AdNetwork::~AdNetwork() = default;

MediationKit& AdNetwork::mediation() { return *impl_->mediation; }
AppOpenKit& AdNetwork::appOpen() { return *impl_->appOpen; }
const AdSettings& AdNetwork::settings() const { return impl_->settings; }

void AdNetwork::SetSettings(AdSettings settings) {
    impl_->settings = std::move(settings);
    // Only the pattern position restarts. Load counts go on, so creative names do not repeat, and
    // loads already under way keep the outcome and latency they drew from the old settings.
    for (auto& [id, u] : impl_->units) u.patternPos = 0;  // a new pattern starts from its first letter
}

bool AdNetwork::IsFullScreenShowing() const { return impl_->showing.has_value(); }
std::optional<AdFormat> AdNetwork::FullScreenFormat() const {
    return impl_->showing ? std::optional<AdFormat>(impl_->showing->format) : std::nullopt;
}
std::string AdNetwork::FullScreenUnit() const { return impl_->showing ? impl_->showing->unit : std::string(); }
double AdNetwork::RewardedSecondsLeft() const { return impl_->SecondsLeft(); }
bool AdNetwork::CloseFullScreen() { return impl_->Close(); }
bool AdNetwork::ClickFullScreen() { return impl_->Click(); }

bool AdNetwork::IsBannerVisible(const std::string& unit) const {
    const Impl::Unit* u = impl_->FindUnit(unit);
    // Answers from the record, not from the scene, so it holds even while the view's objects are
    // waiting to be rebuilt.
    return u && u->format == AdFormat::Banner && u->created && u->shown && u->loaded;
}

bool AdNetwork::IsMRecVisible(const std::string& unit) const {
    const Impl::Unit* u = impl_->FindUnit(unit);
    return u && u->format == AdFormat::MRec && u->created && u->shown && u->loaded;
}

// Counts loads started, whether or not they filled. A request turned away because one is running,
// or answered with the advertisement already loaded, is not counted.
int AdNetwork::LoadCount(const std::string& unit) const {
    const Impl::Unit* u = impl_->FindUnit(unit);
    return u ? u->loads : 0;
}

// Lists the created views in order of creation, hidden ones included with their visible flag
// false. Corners and sizes are in points and come from the same functions UpdateView uses, so they
// match what is laid out on screen.
std::vector<AdNetwork::ViewState> AdNetwork::Views() const {
    std::vector<ViewState> out;
    for (const std::string& id : impl_->viewOrder) {
        const Impl::Unit* u = impl_->FindUnit(id);
        if (!u) continue;
        const eng::Vector2 size = impl_->ViewSizePoints(*u), topLeft = impl_->ViewTopLeftPoints(*u);
        out.push_back({id, u->format, u->shown && u->loaded, topLeft.x, topLeft.y, size.x, size.y});
    }
    return out;
}

}  // namespace TallowindSDK::services
