/*
 * Declares the conversion of clock times and Unix milliseconds to UTC text.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace TallowindSDK::services {

// "2024-05-01T09:30:00.250Z": UTC, milliseconds.
std::string IsoTimeUtc(std::chrono::system_clock::time_point t);
// Takes milliseconds since 1970; negative values give earlier dates.
std::string IsoTimeUtcFromMs(std::int64_t unixMs);

}  // namespace TallowindSDK::services
