#pragma once

#include "sdk/RemoteConfigData.h"
#include "sdk/TW_RemoteConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TallowindSDK {

// Typed reads of the remote variables. A value lives in the preference store under the
// variable's own name once a fetch has copied it there; until then the asset's default applies.
// A key the asset does not list is a warning and reads 0, false or no text. Main thread only.
class TW_Data {
public:
    static int GetIntData(std::string_view key);
    static bool GetBoolData(std::string_view key);
    static std::string GetStringData(std::string_view key);

    // Interstitials shown so far ("af_inters_displayed_times", 0 when absent).
    static int AFInterDisplayedTime();
    static void AFInterDisplayedTime(int value);
    // Whether the mediation is initialised for advertising ("mediation_enable_ad", true when absent).
    static bool MediationEnableAd();
    static void MediationEnableAd(bool value);

    // How a fetched value is kept, by type: BOOLEAN as 1 or 0, NUMBER truncated toward zero to
    // a 32-bit int (NaN as 0 and values past the int range at its ends, both logged), STRING as
    // text. The copy after a fetch writes through these.
    static void StoreBoolData(std::string_view key, bool value);
    static void StoreNumberData(std::string_view key, double value);
    static void StoreStringData(std::string_view key, std::string_view value);

    // The listed variable named key, or nullptr when it is not listed or there is no asset.
    // Valid until the variable list is replaced.
    static const RemoteConfigData* GetRemoteConfigData(std::string_view key);

    // The variable list in use: the one handed over, else "RemoteConfig/RemoteConfigData" from
    // the current content root, loaded once per root. Empty when the asset is missing or broken.
    static std::shared_ptr<const TW_RemoteConfig> RemoteConfig();
    // Uses this list from now on (nullptr: there is none) until ResetRemoteConfig.
    static void SetRemoteConfig(std::shared_ptr<const TW_RemoteConfig> config);
    // Forgets the list; the next read loads the asset again.
    static void ResetRemoteConfig();

    // A NUMBER default as written in the asset: an optionally signed decimal integer, spaces
    // around it allowed. Nothing for any other text.
    static std::optional<int> ParseIntLiteral(std::string_view text);
};

}  // namespace TallowindSDK
