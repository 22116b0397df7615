/*
 * Maps linear progress to eased progress. Both EaseValue overloads end in one switch, which runs
 * only for t strictly between 0 and 1 because the ends are returned exactly beforehand. Simple
 * curves are written inline, while bounce and elastic use the helpers above it. The InOut forms
 * squeeze an In curve into the first half and an Out curve into the second, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, n being d squared. Each piece is shifted to its lowest point
// and raised so that it meets its neighbours at 1: at t = 1/d the first gives 1, and the second
// gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude below 1 cannot reach the end value; the usual fix is to clamp it and shift the phase.
struct ElasticShape {
    float amplitude, period, phase;
};
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    const float p = period > 0.0f ? period : defaultPeriod;
    // Written as a negated test so that a NaN amplitude also counts as 1. A quarter period is what
    // the asin formula below gives for amplitude 1, so the two cases join smoothly.
    if (!(amplitude > 1.0f)) return {1.0f, p, p / 4.0f};
    return {amplitude, p, p / kTwoPi * std::asin(1.0f / amplitude)};
}

// The phase makes the sine -1/amplitude at t = 1, so the curve arrives at 1 for any amplitude.
float InElastic(float t, const ElasticShape& e) {
    const float u = t - 1.0f;
    return -(e.amplitude * std::exp2(10.0f * u) * std::sin((u - e.phase) * kTwoPi / e.period));
}

float OutElastic(float t, const ElasticShape& e) {
    return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.phase) * kTwoPi / e.period) + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) { return EaseValue(ease, t, DefaultOvershoot(ease), kDefaultElasticPeriod); }

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) return 0.0f;  // NaN lands here too
    if (t >= 1.0f) return 1.0f;
    // Read by the Back eases; the elastic ones use the same argument as their amplitude.
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The second half is the first turned about the midpoint: 0.25 gives 0.125 and 0.75 gives
        // 0.875. The higher powers below do the same, with factors 4, 8 and 16 chosen to reach 0.5
        // at t = 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }

        // Expo never quite reaches its ends; the ends are exact above.
        case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);

        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            const float u = 2.0f * t;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            const float v = u - 2.0f;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }

        // Negative while t is below s / (s + 1). With the default overshoot, t = 0.5 gives about
        // -0.088.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the swing. The larger factor makes up
            // for it: with the default overshoot both InBack and InOutBack dip to about -0.1.
            const float k = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }

        case Ease::InElastic: return InElastic(t, Elastic(overshoot, period, 0.3f));
        case Ease::OutElastic: return OutElastic(t, Elastic(overshoot, period, 0.3f));
        case Ease::InOutElastic: {
            const ElasticShape e = Elastic(overshoot, period, 0.45f);
            if (t < 0.5f) return 0.5f * InElastic(2.0f * t, e);
            return 0.5f * OutElastic(2.0f * t - 1.0f, e) + 0.5f;
        }

        // OutBounce turned about the midpoint, so the small bounces come first.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

}  // namespace eng
