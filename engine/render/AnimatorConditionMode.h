#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// If / IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");
