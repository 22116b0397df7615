/*
 * Formats times as fixed-width UTC text with milliseconds.
 */
#include "sdk/services/TimeText.h"

#include <fmt/format.h>

#include <ctime>

namespace TallowindSDK::services {

std::string IsoTimeUtcFromMs(std::int64_t unixMs) {
    std::int64_t seconds = unixMs / 1000;
    std::int64_t ms = unixMs % 1000;
    // Division truncates towards zero, so times before 1970 need a borrow: -1500 splits into -1 s
    // and -500 ms, then becomes -2 s and 500 ms, giving 23:59:58.500.
    if (ms < 0) {
        ms += 1000;
        seconds -= 1;
    }
    const time_t t = static_cast<time_t>(seconds);
    std::tm tm{};
    // A time the calendar cannot represent is shown as its raw count.
    if (!gmtime_r(&t, &tm)) return fmt::format("{}ms", unixMs);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

std::string IsoTimeUtc(std::chrono::system_clock::time_point t) {
    return IsoTimeUtcFromMs(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

}  // namespace TallowindSDK::services
