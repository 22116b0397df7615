#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// What a camera does to its target before drawing. Without a depth buffer, Depth and Nothing
// both draw over what is there.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

}  // namespace eng

ENG_ENUM_NAMES(eng::CameraClearFlags, "SolidColor", "Depth", "Nothing");
