/*
 * Works out the language code to use from an override or the environment's locale variables.
 * LanguageCode does the parsing for both paths, so an override and a locale name follow the same
 * rules, and names it cannot read end as "en".
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <optional>

namespace eng {

namespace {

std::string& Override() {
    static std::string value;
    return value;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The language part of a locale name, lower case; nothing for C/POSIX and unreadable names.
std::optional<std::string> LanguageCode(std::string_view locale) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    if (code == "C" || code == "POSIX" || code.size() < 2 || code.size() > 3) return std::nullopt;
    std::string out;
    for (char c : code) {
        if (!IsLetter(c)) return std::nullopt;
        // Setting bit 0x20 lower-cases an ASCII letter: 'V' (0x56) becomes 'v' (0x76).
        out.push_back(static_cast<char>(c | 0x20));
    }
    return out;
}

}  // namespace

std::string SystemInfo::LanguageFromLocale(std::string_view locale) { return LanguageCode(locale).value_or("en"); }

std::string SystemInfo::LanguageFromVariables(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* v : {lcAll, lcMessages, lang}) {
        // The first non-empty variable decides even when it names no language: LC_ALL=C gives "en"
        // although LANG may be "vi_VN".
        if (v && *v) return LanguageFromLocale(v);
    }
    return "en";
}

std::string SystemInfo::language() {
    if (!Override().empty()) return Override();
    return LanguageFromVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void SystemInfo::SetLanguageOverride(std::string_view language) {
    if (language.empty()) {
        Override().clear();
        return;
    }
    auto code = LanguageCode(language);
    if (!code) Log::Warning("SystemInfo: '{}' is not a language code; using English", language);
    // An unreadable name still sets an override, "en", so the environment is not consulted.
    Override() = code.value_or("en");
}

const std::string& SystemInfo::languageOverride() { return Override(); }

}  // namespace eng
