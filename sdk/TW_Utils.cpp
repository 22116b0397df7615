/*
 * Writes the kit's prefixed log lines and reads booleans kept as text.
 */
#include "sdk/TW_Utils.h"

#include "engine/core/Log.h"

#include <string>

namespace TallowindSDK {

void TW_Utils::Log(std::string_view message, LogType type) {
    std::string line;
    line.reserve(LOG_PREFIX.size() + message.size());
    line.append(LOG_PREFIX).append(message);
    switch (type) {
        case LogType::Warning: eng::Log::Warning(line); break;
        case LogType::Log: eng::Log::Info(line); break;
        default: eng::Log::Error(line); break;
    }
}

bool TW_Utils::StringToBool(std::string_view text) {
    constexpr std::string_view kTrue = "true";
    // Equal lengths keep the index into kTrue in range below; text with spaces around it, such as
    // " true", is false.
    if (text.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Folds ASCII letters only, so the locale plays no part.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i]) return false;
    }
    return true;
}

}  // namespace TallowindSDK
