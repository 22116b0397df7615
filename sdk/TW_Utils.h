#pragma once

#include <string_view>

namespace TallowindSDK {

// Kinds of kit log lines; Warning and Log have their own level, every other kind is an error.
enum class LogType { Error, Assert, Warning, Log, Exception };

// Small helpers shared by the kit.
class TW_Utils {
public:
    static constexpr std::string_view LOG_PREFIX = "====> Tallowind SDK: ";

    // Writes the message with the kit's prefix to the engine log.
    static void Log(std::string_view message, LogType type = LogType::Log);

    // Only 1 is true.
    static bool IntToBool(int value) { return value == 1; }
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    // True for "true" in any letter case; anything else is false.
    static bool StringToBool(std::string_view text);
};

}  // namespace TallowindSDK
