#pragma once

#include <map>
#include <string>
#include <variant>

namespace TallowindSDK::services {

// One remote value as the document gives it: a bool, a number or a text.
using RemoteValue = std::variant<bool, double, std::string>;
using RemoteValueMap = std::map<std::string, RemoteValue, std::less<>>;

// Where a read value came from.
enum class ValueSource { Static, Default, Remote };

}  // namespace TallowindSDK::services
