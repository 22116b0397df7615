#pragma once

#include "sdk/services/AdNetwork.h"
#include "sdk/services/AnalyticsService.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/RemoteValuesService.h"
#include "sdk/services/ServiceSettings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace TallowindSDK::services {

// The local services behind the kit, started once by the program after the data folder, the
// content root and the engine are set up; the kit's fronts reach them through the engine:
// eng::Engine::Current().Service<KitServices>().
class KitServices {
public:
    // The remote values served when no address is configured.
    static constexpr std::string_view kPublishedDocument = "data/RemoteConfig/published.json";
    static constexpr const char* kRemoteCacheFile = "remote-values.json";

    KitServices() = default;
    ~KitServices();

    // Settings from the command line, completed from services.json in the data folder. The ad
    // network reads adsConfig (--ads-config), else ads.json in the data folder, else its defaults.
    void Start(const ServiceSettings& commandLine,
               const std::optional<std::filesystem::path>& adsConfig = std::nullopt);
    bool started() const { return static_cast<bool>(analytics_); }

    // Valid once started.
    RemoteValuesService& remoteValues() { return *remoteValues_; }
    AnalyticsService& analytics() { return *analytics_; }
    // The local ad network (both kits) and the consent-form service; null until started.
    AdNetwork* adNetwork() { return adNetwork_.get(); }
    ConsentService* consent() { return consent_.get(); }
    const ServiceSettings& settings() const { return settings_; }

private:
    ServiceSettings settings_;
    std::unique_ptr<RemoteValuesService> remoteValues_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AdNetwork> adNetwork_;
    std::unique_ptr<ConsentService> consent_;
};

}  // namespace TallowindSDK::services
