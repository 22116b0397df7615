/*
 * Holds compile-time names and version values, with no state or behaviour of its own. A remote key
 * passed to TW_Data's getters has to equal a VariableName in the remote config asset, letter case
 * included, or the getter warns and returns 0, false or empty text. Some of the names are also
 * preference keys, so changing their text leaves the values already stored on a device unread.
 */
#pragma once

#include <string_view>

namespace TallowindSDK {

// The kit's build identity and the names it shares with the rest of the game.
class TW_Config {
public:
    static constexpr std::string_view VERSION_NAME = "1.1.7";
    static constexpr int VERSION_CODE = 9;
    static constexpr std::string_view EXTERNAL_DEPENDENCY_VERSION = "1.2.175";
    static constexpr std::string_view RELEASE_DATE = "15:00 08/09/2023 GMT+7";

    // Remote keys.
    static constexpr std::string_view ADS_INTERVAL = "ads_interval";
    static constexpr std::string_view RESUME_ADS = "resume_ads";
    static constexpr std::string_view RATING_POPUP = "rating_popup";
    static constexpr std::string_view RATING_LOCATION = "rating_location";

    // Attribution events.
    static constexpr std::string_view AF_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr std::string_view AF_INTER_API_CALLED = "af_inters_api_called";
    static constexpr std::string_view AF_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr std::string_view AF_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr std::string_view AF_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr std::string_view AF_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    // TW_Data keeps a running count under this preference key. SDKManager::Events has a constant
    // of the same name, but that one is an event pattern with the count filled in.
    static constexpr std::string_view AF_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";

    // Build markers; nothing reads them.
    static constexpr std::string_view TW_MEDIATION_INTERGRATED = "TW_MEDIATION_INTERGRATED";
    static constexpr std::string_view TW_MEDIATION_APS_INTERGRATED = "TW_MEDIATION_APS_INTERGRATED";

    // Preference key behind TW_Data::MediationEnableAd.
    static constexpr std::string_view MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

}  // namespace TallowindSDK
