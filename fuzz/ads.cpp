// ads.json as the local ad network reads it: whatever the file holds, every setting that comes
// out is within its range and of its kind, the rest keep their defaults.
#include "FuzzSupport.h"
#include "sdk/services/AdNetwork.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>

namespace {

bool Within(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::Scratch("ads") / "ads.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    using TallowindSDK::services::AdSettings;
    const AdSettings s = AdSettings::Load(file);
    FUZZ_CHECK(Within(s.latencyMs, 0, 600000) && Within(s.initLatencyMs, 0, 600000));
    FUZZ_CHECK(Within(s.rewardedCountdownS, 0, 600) && Within(s.refreshS, 1, 3600) && Within(s.clickAwayS, 0, 600));
    FUZZ_CHECK(Within(s.revenue, 0, 1000));
    FUZZ_CHECK(!s.currency.empty() && !s.countryCode.empty());
    FUZZ_CHECK(s.consentRegion == "EEA" || s.consentRegion == "OTHER");
    for (const auto& [unit, u] : s.units) {
        if (u.latencyMs) FUZZ_CHECK(Within(*u.latencyMs, 0, 600000));
        if (u.revenue) FUZZ_CHECK(Within(*u.revenue, 0, 1000));
        FUZZ_CHECK(u.pattern.find_first_not_of("SF") == std::string::npos);
        FUZZ_CHECK(s.UnitOrDefault(unit) == &u);
    }
    return 0;
}
