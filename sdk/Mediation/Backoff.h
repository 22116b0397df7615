#pragma once

#include <algorithm>
#include <cmath>

namespace TallowindSDK {

// Seconds a format waits before it loads again, by the failures counted so far.
struct Backoff {
    // Banner and medium rectangle, per failed load: 2, 4, 8, 16, 32, then 64 s.
    static double View(int retryAttempt) { return std::ldexp(1.0, std::clamp(retryAttempt, 0, 6)); }
    // Interstitial, per failed pass over the tiers from the third on: 8, 16, 32, then 64 s.
    static double Interstitial(int retryAttempt) { return std::ldexp(1.0, std::clamp(retryAttempt, 0, 6)); }
    // Rewarded, likewise: 1, 2, 4, 8, 16, then 32 s.
    static double Rewarded(int retryAttempt) { return std::ldexp(1.0, std::clamp(retryAttempt, 3, 8) - 3); }
};

}  // namespace TallowindSDK
