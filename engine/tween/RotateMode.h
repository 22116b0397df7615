#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// How a rotation tween reads its end angles.
enum class RotateMode {
    Fast,           // end angles, each axis the short way round (at most 180 degrees)
    FastBeyond360,  // end angles, the whole way: 0 -> 720 spins twice
    WorldAxisAdd,   // adds the angles to the rotation around the world axes
    LocalAxisAdd,   // adds the angles to the rotation around the object's own axes
};

}  // namespace eng

ENG_ENUM_NAMES(eng::RotateMode, "Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd");
