#pragma once

#include "sdk/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace TallowindSDK {

// One paid advertisement impression: the parameters of "ad_impression", in their order.
struct ImpressionData {
    static constexpr std::string_view EVENT_NAME = "ad_impression";
    // "ad_platform" of the mediation formats and of the app-open network.
    static constexpr std::string_view MEDIATION_PLATFORM = "Tallowind Mediation";
    static constexpr std::string_view APP_OPEN_PLATFORM = "Tallowind Open Ads";
    static constexpr std::string_view APP_OPEN_FORMAT = "Open Ads";
    static constexpr std::string_view MEDIATION_CURRENCY = "USD";

    std::string ad_platform;
    std::string ad_source;
    std::string ad_unit_name;
    std::string ad_format;
    double value = 0;
    std::string currency;

    // A mediation impression (interstitial, rewarded, banner, MREC): revenue in US dollars.
    static ImpressionData FromMediation(std::string_view networkName, std::string_view adUnitId,
                                        std::string_view adFormat, double revenue);
    // An app-open impression: the paid value comes in micro-units of its currency.
    static ImpressionData FromAppOpen(std::string_view adSourceName, std::string_view adSourceId, long long valueMicros,
                                      std::string_view currencyCode);

    nlohmann::ordered_json Params() const;
};

// Revenue reports for the attribution service's ad-revenue module.
class AdRevenue {
public:
    // The module's network types for the mediation platform and the app-open network.
    static constexpr std::string_view MEDIATION_NETWORK_TYPE = "mediation";
    static constexpr std::string_view APP_OPEN_NETWORK_TYPE = "app_open";

    static services::AdRevenueReport Mediation(std::string_view networkName, std::string_view adUnitId,
                                               std::string_view adFormat, std::string_view placement, double revenue);
    static services::AdRevenueReport AppOpen(const ImpressionData& impression);

    // "{"ad_unit": "...", ...}", in the dictionary's order.
    static std::string DictionaryText(const services::TextPairs& dictionary);
};

}  // namespace TallowindSDK
