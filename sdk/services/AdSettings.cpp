/*
 * Turns a JSON document into ad settings and answers small lookups on formats, banner positions
 * and units. Load reads and parses the file, then hands the document to FromJson, which starts
 * from the struct's defaults and overwrites a field only when its reader accepts the value. One
 * bad field therefore costs only itself, while a file that can't be parsed, or whose top level
 * isn't an object, leaves the defaults in place. ReadUnit does the same for one entry under units,
 * and UnitOrDefault later picks the entry that applies to a unit.
 */
#include "sdk/services/AdNetwork.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TallowindSDK::services {

namespace {

// Prefix of the log messages here; it stays the same when Load is given a file with another name.
constexpr const char* kLog = "ads.json";

// Logs and refuses a value outside minValue..maxValue; `current` is the default that stays.
template <typename T>
bool InRange(double v, const char* key, T minValue, T maxValue, const T& current, const std::string& where) {
    // Both ends are allowed. NaN fails both comparisons, so it is refused too.
    if (v >= minValue && v <= maxValue) return true;
    eng::Log::Warning("{}: {}{} = {} is outside {}..{}; the default {} stays", kLog, where, key, v, minValue, maxValue,
                      current);
    return false;
}

// Returns true only when out was written; a missing key and a refused value both give false and
// leave out alone. The other readers keep the same rule.
bool ReadInt(const nlohmann::json& doc, const char* key, int& out, int minValue, int maxValue,
             const std::string& where) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    // A float with no fraction counts as whole: 300.0 is accepted, 300.5 is refused.
    if (!it->is_number_integer() && !(it->is_number_float() && std::floor(it->get<double>()) == it->get<double>())) {
        eng::Log::Warning("{}: {}{} must be a whole number; the default {} stays", kLog, where, key, out);
        return false;
    }
    const double v = it->get<double>();
    // The range check has to come before the cast, because converting a double that doesn't fit in
    // an int is undefined. A value such as 5000000000 stops here.
    if (!InRange(v, key, minValue, maxValue, out, where)) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadDouble(const nlohmann::json& doc, const char* key, double& out, double minValue, double maxValue,
                const std::string& where) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        eng::Log::Warning("{}: {}{} must be a number; the default {} stays", kLog, where, key, out);
        return false;
    }
    const double v = it->get<double>();
    if (!InRange(v, key, minValue, maxValue, out, where)) return false;
    out = v;
    return true;
}

bool ReadText(const nlohmann::json& doc, const char* key, std::string& out, const std::string& where) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    if (!it->is_string() || it->get<std::string>().empty()) {
        eng::Log::Warning("{}: {}{} must be a text that is not empty; the default \"{}\" stays", kLog, where, key, out);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const nlohmann::json& doc, const char* key, bool& out, const std::string& where) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    if (!it->is_boolean()) {
        eng::Log::Warning("{}: {}{} must be true or false; the default {} stays", kLog, where, key, out);
        return false;
    }
    out = it->get<bool>();
    return true;
}

constexpr int kMaxLatencyMs = 600000;  // ten minutes: anything longer is a typing error

AdUnitSettings ReadUnit(const std::string& unit, const nlohmann::json& doc) {
    AdUnitSettings s;
    // Puts the unit's path in front of the key in warnings, for example units.inter_t0.latencyMs.
    const std::string where = "units." + unit + ".";
    if (!doc.is_object()) {
        eng::Log::Warning("{}: units.{} must be an object; that unit uses the defaults", kLog, unit);
        return s;
    }
    int latency = 0;
    // Set only on success, so an empty optional means no usable value was given, which differs
    // from an explicit 0.
    if (ReadInt(doc, "latencyMs", latency, 0, kMaxLatencyMs, where)) s.latencyMs = latency;
    std::string pattern;
    if (auto it = doc.find("pattern"); it != doc.end()) {
        bool ok = it->is_string();
        if (ok) {
            // Lower case is folded, so "ffs" is stored as "FFS". One other character rejects the
            // whole pattern, not just that character; the partly built text is then dropped.
            for (char c : it->get<std::string>()) {
                if (c == 'S' || c == 's')
                    pattern += 'S';
                else if (c == 'F' || c == 'f')
                    pattern += 'F';
                else
                    ok = false;
            }
        }
        if (ok)
            s.pattern = pattern;
        else
            eng::Log::Warning("{}: {}pattern must be a text of S and F; that unit always fills", kLog, where);
    }
    double revenue = 0;
    if (ReadDouble(doc, "revenue", revenue, 0, 1000, where)) s.revenue = revenue;
    ReadBool(doc, "displayFails", s.displayFails, where);
    // Reports misspelled keys. A newly read setting must also be added to this list, or it would
    // be logged as ignored while taking effect.
    for (const auto& [key, value] : doc.items()) {
        static constexpr std::array known{"latencyMs", "pattern", "revenue", "displayFails"};
        if (std::find(known.begin(), known.end(), key) == known.end())
            eng::Log::Warning("{}: {}{} is not a setting; it is ignored", kLog, where, key);
    }
    return s;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

BannerPosition BannerPositionFromName(std::string_view name, BannerPosition fallback) {
    static constexpr std::array<std::pair<std::string_view, BannerPosition>, 9> names{{
        {"TopLeft", BannerPosition::TopLeft},
        {"TopCenter", BannerPosition::TopCenter},
        {"TopRight", BannerPosition::TopRight},
        {"Centered", BannerPosition::Centered},
        {"CenterLeft", BannerPosition::CenterLeft},
        {"CenterRight", BannerPosition::CenterRight},
        {"BottomLeft", BannerPosition::BottomLeft},
        {"BottomCenter", BannerPosition::BottomCenter},
        {"BottomRight", BannerPosition::BottomRight},
    }};
    // The match is exact and case-sensitive: "TopLeft" is found, "topleft" gives the fallback.
    for (const auto& [n, p] : names) {
        if (n == name) return p;
    }
    return fallback;
}

AdSettings AdSettings::FromJson(const nlohmann::json& doc) {
    AdSettings s;
    if (!doc.is_object()) {
        eng::Log::Warning("{}: the settings must be a JSON object; the defaults apply", kLog);
        return s;
    }
    ReadInt(doc, "latencyMs", s.latencyMs, 0, kMaxLatencyMs, "");
    ReadInt(doc, "initLatencyMs", s.initLatencyMs, 0, kMaxLatencyMs, "");
    ReadDouble(doc, "rewardedCountdownS", s.rewardedCountdownS, 0, 600, "");
    // The minimum is 1 here, so a refreshS of 0 is refused and 30 stays.
    ReadDouble(doc, "refreshS", s.refreshS, 1, 3600, "");
    ReadDouble(doc, "clickAwayS", s.clickAwayS, 0, 600, "");
    ReadDouble(doc, "revenue", s.revenue, 0, 1000, "");
    ReadText(doc, "currency", s.currency, "");
    ReadText(doc, "countryCode", s.countryCode, "");
    // Read into a copy first, so a text other than the two known regions never reaches the
    // settings.
    std::string region = s.consentRegion;
    if (ReadText(doc, "consentRegion", region, "")) {
        if (region == "EEA" || region == "OTHER")
            s.consentRegion = region;
        else
            eng::Log::Warning("{}: consentRegion must be \"EEA\" or \"OTHER\", not \"{}\"; \"{}\" stays", kLog, region,
                              s.consentRegion);
    }
    if (auto it = doc.find("units"); it != doc.end()) {
        if (!it->is_object()) {
            eng::Log::Warning("{}: units must be an object of ad unit -> settings; every unit uses the defaults", kLog);
        } else {
            // A unit whose value isn't an object still gets an entry, holding defaults, so
            // UnitOrDefault returns that entry and not the "*" one.
            for (const auto& [unit, value] : it->items()) s.units[unit] = ReadUnit(unit, value);
        }
    }
    for (const auto& [key, value] : doc.items()) {
        static constexpr std::array known{"latencyMs",     "initLatencyMs", "rewardedCountdownS", "refreshS",
                                          "clickAwayS",    "revenue",       "currency",           "countryCode",
                                          "consentRegion", "units"};
        if (std::find(known.begin(), known.end(), key) == known.end())
            eng::Log::Warning("{}: {} is not a setting; it is ignored", kLog, key);
    }
    return s;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = eng::FileUtil::ReadFile(file);
    if (!text) {
        // The error_code overload keeps exists from throwing. A file that isn't there passes
        // silently; one that is there but can't be read is logged.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            eng::Log::Warning("{}: {} could not be read; the defaults apply", kLog, file.string());
        }
        return AdSettings{};
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        eng::Log::Warning("{}: {} is not valid JSON; the defaults apply", kLog, file.string());
        return AdSettings{};
    }
    eng::Log::Info("{}: settings read from {}", kLog, file.string());
    return FromJson(doc);
}

// An exact entry wins, then "*", then null, which callers must handle. Entries aren't merged: if
// inter_t0 sets only a pattern, its latencyMs stays empty even when "*" has one. The pointer
// refers into the units map, so don't keep it after the settings are replaced or destroyed.
const AdUnitSettings* AdSettings::UnitOrDefault(const std::string& unit) const {
    if (auto it = units.find(unit); it != units.end()) return &it->second;
    if (auto it = units.find("*"); it != units.end()) return &it->second;
    return nullptr;
}

}  // namespace TallowindSDK::services
