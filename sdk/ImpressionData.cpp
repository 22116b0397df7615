/*
 * Turns the figures of a paid advertisement into an analytics record and into revenue reports.
 * Both factories fill the same ImpressionData, so Params and the app-open report work from one set
 * of values, while the mediation report is built straight from its arguments.
 */
#include "sdk/ImpressionData.h"

#include <fmt/format.h>

namespace TallowindSDK {

ImpressionData ImpressionData::FromMediation(std::string_view networkName, std::string_view adUnitId,
                                             std::string_view adFormat, double revenue) {
    // Filled by position: four neighbouring fields are strings, so a swapped pair would still
    // compile.
    return ImpressionData{std::string(MEDIATION_PLATFORM),
                          std::string(networkName),
                          std::string(adUnitId),
                          std::string(adFormat),
                          revenue,
                          std::string(MEDIATION_CURRENCY)};
}

ImpressionData ImpressionData::FromAppOpen(std::string_view adSourceName, std::string_view adSourceId,
                                           long long valueMicros, std::string_view currencyCode) {
    // The micro-units are converted to double before dividing, which keeps the fraction: 12500
    // becomes 0.0125, where integer division would give 0.
    return ImpressionData{std::string(APP_OPEN_PLATFORM),
                          std::string(adSourceName),
                          std::string(adSourceId),
                          std::string(APP_OPEN_FORMAT),
                          static_cast<double>(valueMicros) / 1000000.0,
                          std::string(currencyCode)};
}

nlohmann::ordered_json ImpressionData::Params() const {
    return services::AnalyticsService::ImpressionParams(ad_platform, ad_source, ad_unit_name, ad_format, value,
                                                        currency);
}

services::AdRevenueReport AdRevenue::Mediation(std::string_view networkName, std::string_view adUnitId,
                                               std::string_view adFormat, std::string_view placement, double revenue) {
    services::AdRevenueReport report;
    report.networkName = std::string(networkName);
    report.networkType = std::string(MEDIATION_NETWORK_TYPE);
    report.revenue = revenue;
    report.currency = std::string(ImpressionData::MEDIATION_CURRENCY);
    // Unlike the impression record, this report carries the placement; revenue and currency travel
    // in their own fields.
    report.dictionary = {
        {"ad_unit", std::string(adUnitId)}, {"ad_type", std::string(adFormat)}, {"placement", std::string(placement)}};
    return report;
}

services::AdRevenueReport AdRevenue::AppOpen(const ImpressionData& impression) {
    services::AdRevenueReport report;
    report.networkName = impression.ad_source;
    report.networkType = std::string(APP_OPEN_NETWORK_TYPE);
    report.revenue = impression.value;
    report.currency = impression.currency;
    // The dictionary holds text only, so the value is formatted with the shortest digits that read
    // back the same, 0.0125 as "0.0125". The format appears under both ad_format and ad_type, the
    // latter being the key the mediation report uses.
    report.dictionary = {{"ad_platform", impression.ad_platform},
                         {"ad_source", impression.ad_source},
                         {"ad_unit_name", impression.ad_unit_name},
                         {"ad_format", std::string(ImpressionData::APP_OPEN_FORMAT)},
                         {"value", fmt::format("{}", impression.value)},
                         {"currency", impression.currency},
                         {"ad_type", std::string(ImpressionData::APP_OPEN_FORMAT)}};
    return report;
}

std::string AdRevenue::DictionaryText(const services::TextPairs& dictionary) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A repeated key keeps its first position and takes the last value.
    for (const auto& [k, v] : dictionary) out[k] = v;
    // Written on one line; invalid UTF-8 is replaced instead of making dump throw.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace TallowindSDK
