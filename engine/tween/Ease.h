#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// Easing functions. Content names them by their enumerator ("InOutSine", "OutBack").
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease of every tween that is not given one.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Back eases: how far past the ends they swing.
constexpr float kDefaultOvershoot = 1.70158f;
// Elastic eases: the swing's amplitude (below 1 counts as 1) and period (0 picks the usual
// 0.3, or 0.45 for InOut).
constexpr float kDefaultElasticAmplitude = 1.0f;
constexpr float kDefaultElasticPeriod = 0.0f;

// The overshoot or amplitude an ease uses when none is given.
constexpr float DefaultOvershoot(Ease ease) {
    return ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic ? kDefaultElasticAmplitude
                                                                                             : kDefaultOvershoot;
}

// Eased progress for t in [0, 1] (clamped): 0 at 0 and 1 at 1 for every ease. Back and
// elastic eases leave [0, 1] in between.
float EaseValue(Ease ease, float t);
// overshootOrAmplitude: the Back swing, or the elastic amplitude. period: the elastic period.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period = kDefaultElasticPeriod);

}  // namespace eng

ENG_ENUM_NAMES(eng::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
               "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
               "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
               "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
