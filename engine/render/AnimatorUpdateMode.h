/*
 * Names the update modes an Animator can hold, Normal by default.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorUpdateMode, "Normal", "UnscaledTime");
