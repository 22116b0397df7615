#pragma once

#include <string>
#include <string_view>

namespace eng {

// Facts about the device the game runs on.
class SystemInfo {
public:
    // A lower-case language code ("en", "vi", "ru", "es"): the override when one is set, else the
    // locale of the environment (LC_ALL, then LC_MESSAGES, then LANG; the first one set wins).
    static std::string language();
    // The app's --lang. Takes a code or a locale name ("vi", "vi_VN.UTF-8"); empty clears it.
    static void SetLanguageOverride(std::string_view language);
    static const std::string& languageOverride();

    // "vi_VN.UTF-8" -> "vi", "pt-BR" -> "pt", "sr_RS@latin" -> "sr"; "C", "POSIX", empty or
    // unreadable names -> "en".
    static std::string LanguageFromLocale(std::string_view locale);
    // The precedence of the locale variables, for values read from the environment (null = unset).
    static std::string LanguageFromVariables(const char* lcAll, const char* lcMessages, const char* lang);
};

}  // namespace eng
