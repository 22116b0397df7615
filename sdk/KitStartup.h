#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace TallowindSDK {

namespace services {
class KitServices;
}

// How the program starts the kit: once per run, after the data folder, the preference store, the
// content root and the engine are set up and before the first scene loads.
class KitStartup {
public:
    // Starts the local services with these addresses (nothing or an empty text: services.json in
    // the data folder decides, else the published document serves the remote values and events
    // stay on this device). The kit's remote-values front and SDKManager are made when the first
    // scene has loaded. Later calls on the same engine do nothing.
    // adsConfig (--ads-config) names the ad network's settings file; nothing: ads.json in the
    // data folder. The consent front (UMPManager) is made with the first scene too, from
    // prefabs/boot/UMPManager when the content has it.
    static void Configure(const std::optional<std::string>& remoteConfigUrl,
                          const std::optional<std::string>& collectorUrl,
                          const std::optional<std::string>& adsConfig = std::nullopt);

    // The current engine's running services, or nullptr.
    static services::KitServices* Services();

    // Every stored analytics, attribution and revenue event, oldest first; [] when the services
    // are not running. For the driver's `events` and --dump-events.
    static nlohmann::ordered_json EventsJson();

    // Uncaught errors and fatal signals write a crash report into the data folder; each report
    // names the session. Sanitizer builds leave crashes to the sanitizer's own report.
    static void ReportCrashesAsFatal(std::string_view session);
};

}  // namespace TallowindSDK
