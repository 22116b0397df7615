/*
 * Reads and writes the SDK's settings in the preference store, using the remote-config list for
 * names, types and defaults. A getter finds its entry through RemoteConfig, which loads the list
 * on first use, and then reads the preference with the entry's default as fallback. The Store
 * functions write the same preferences without consulting the list. One Source object holds the
 * current list, either loaded from content or handed over by SetRemoteConfig.
 */
#include "sdk/TW_Data.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Prefs.h"
#include "sdk/TW_Config.h"
#include "sdk/TW_Utils.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

namespace TallowindSDK {

namespace {

// The list in use and where it came from. With both flags false nothing has been looked up yet. A
// null config with either flag set is a remembered answer, not a reason to load again.
struct Source {
    std::shared_ptr<const TW_RemoteConfig> config;
    bool handedOver = false;
    bool loaded = false;
    std::filesystem::path root;  // the content root the asset was loaded from
};

Source& S() {
    // Built on first use, so code that runs during static initialization can already call in.
    static Source source;
    return source;
}

// Authoring faults are reported once, when a list comes into use.
void CheckList(const TW_RemoteConfig& config) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < config.Data().size(); ++i) {
        const RemoteConfigData& d = config.Data()[i];
        if (d.VariableName.empty()) {
            TW_Utils::Log(fmt::format("Remote Config variable {} has no name and is never read", i), LogType::Warning);
            continue;
        }
        // A repeated name is only reported; its default is still checked below.
        if (!seen.insert(d.VariableName).second) {
            TW_Utils::Log(
                fmt::format("Remote Config variable {} is listed twice; the first one is used", d.VariableName),
                LogType::Warning);
        }
        // Catches defaults such as "1.5" or "12abc", which GetIntData would read as 0.
        if (d.Type == DATA_TYPE::NUMBER && !TW_Data::ParseIntLiteral(d.DefaultValue)) {
            TW_Utils::Log(fmt::format("Remote Config default value \"{}\" of {} is not a 32-bit integer; it reads 0",
                                      d.DefaultValue, d.VariableName),
                          LogType::Warning);
        }
    }
}

// The lookup used by the getters. It adds the warning that GetRemoteConfigData leaves out.
const RemoteConfigData* Listed(std::string_view key) {
    const RemoteConfigData* data = TW_Data::GetRemoteConfigData(key);
    if (!data) TW_Utils::Log(fmt::format("Fetching Remote Config Data Key {} not found!", key), LogType::Warning);
    return data;
}

// Truncated toward zero; NaN gives 0 and values past the int range stop at its ends.
int NumberToInt(double value, bool& fitted) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    fitted = false;
    if (std::isnan(value)) return 0;
    // The bounds lie one past the int range because truncation pulls fractions back in:
    // 2147483647.9 still fits as 2147483647, while 2147483648 stops at the end. Checking first
    // matters, since casting an out-of-range double to int is undefined.
    if (value <= kLowest - 1.0) return std::numeric_limits<int>::min();
    if (value >= kHighest + 1.0) return std::numeric_limits<int>::max();
    fitted = true;
    return static_cast<int>(std::trunc(value));
}

}  // namespace

std::optional<int> TW_Data::ParseIntLiteral(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts no leading plus, so one is removed. "+-5" keeps its plus and is
    // therefore rejected instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12abc" fails, and a value past the int range such as
    // 2147483648 fails through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::shared_ptr<const TW_RemoteConfig> TW_Data::RemoteConfig() {
    Source& s = S();
    // A handed-over list wins over the content asset, even when it is null.
    if (s.handedOver) return s.config;
    const std::filesystem::path& root = eng::Resources::contentRoot();
    // The cached result holds for one content root; a changed root loads the asset again.
    if (s.loaded && s.root == root) return s.config;
    // Set before the result is known, so a missing asset is warned about once per root and not on
    // every lookup.
    s.loaded = true;
    s.root = root;
    s.config = eng::Resources::Load<TW_RemoteConfig>(TW_RemoteConfig::ASSET_PATH);
    if (s.config)
        CheckList(*s.config);
    else
        TW_Utils::Log("Remote Config not set", LogType::Warning);
    return s.config;
}

void TW_Data::SetRemoteConfig(std::shared_ptr<const TW_RemoteConfig> config) {
    Source& s = S();
    // Forgets the earlier list and its root. Passing null makes every lookup miss until
    // ResetRemoteConfig is called.
    s = Source{};
    s.handedOver = true;
    s.config = std::move(config);
    if (s.config) CheckList(*s.config);
}

// Also ends a hand-over; the next lookup loads from content again.
void TW_Data::ResetRemoteConfig() { S() = Source{}; }

const RemoteConfigData* TW_Data::GetRemoteConfigData(std::string_view key) {
    const std::shared_ptr<const TW_RemoteConfig> config = RemoteConfig();
    // The caller gets a plain pointer and no share in the list, so it should be used before
    // SetRemoteConfig, ResetRemoteConfig or a changed content root can release that list.
    return config ? config->Find(key) : nullptr;
}

int TW_Data::GetIntData(std::string_view key) {
    const RemoteConfigData* data = Listed(key);
    // An unlisted key gives 0 even if the preference store holds a value under that name.
    if (!data) return 0;
    return eng::Prefs::GetInt(data->VariableName, ParseIntLiteral(data->DefaultValue).value_or(0));
}

bool TW_Data::GetBoolData(std::string_view key) {
    const RemoteConfigData* data = Listed(key);
    if (!data) return false;
    // Booleans are kept as ints, so the text default becomes 1 or 0 before it can serve as the
    // fallback.
    const int fallback = TW_Utils::BoolToInt(TW_Utils::StringToBool(data->DefaultValue));
    return TW_Utils::IntToBool(eng::Prefs::GetInt(data->VariableName, fallback));
}

std::string TW_Data::GetStringData(std::string_view key) {
    const RemoteConfigData* data = Listed(key);
    if (!data) return {};
    return eng::Prefs::GetString(data->VariableName, data->DefaultValue);
}

int TW_Data::AFInterDisplayedTime() { return eng::Prefs::GetInt(TW_Config::AF_INTER_DISPLAYED_TIMES, 0); }

void TW_Data::AFInterDisplayedTime(int value) { eng::Prefs::SetInt(TW_Config::AF_INTER_DISPLAYED_TIMES, value); }

// Advertisements count as enabled until a value has been stored.
bool TW_Data::MediationEnableAd() { return TW_Utils::IntToBool(eng::Prefs::GetInt(TW_Config::MEDIATION_ENABLE_AD, 1)); }

void TW_Data::MediationEnableAd(bool value) {
    eng::Prefs::SetInt(TW_Config::MEDIATION_ENABLE_AD, TW_Utils::BoolToInt(value));
}

void TW_Data::StoreBoolData(std::string_view key, bool value) { eng::Prefs::SetInt(key, TW_Utils::BoolToInt(value)); }

void TW_Data::StoreNumberData(std::string_view key, double value) {
    bool fitted = true;
    // A fraction is dropped without a warning, so 3.9 is stored as 3. A value of 5000000000 is
    // stored as 2147483647 and reported.
    const int stored = NumberToInt(value, fitted);
    if (!fitted) {
        TW_Utils::Log(
            fmt::format("Remote Config value {} of {} is not a 32-bit integer; stored as {}", value, key, stored),
            LogType::Warning);
    }
    eng::Prefs::SetInt(key, stored);
}

void TW_Data::StoreStringData(std::string_view key, std::string_view value) { eng::Prefs::SetString(key, value); }

}  // namespace TallowindSDK
