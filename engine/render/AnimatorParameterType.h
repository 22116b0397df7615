/*
 * Lists the parameter kinds, with their content names in enumerator order.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorParameterType, "Float", "Int", "Bool", "Trigger");
