#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// What a looping tween does at the end of each cycle.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // keep going: each cycle starts where the previous one ended
};

}  // namespace eng

ENG_ENUM_NAMES(eng::LoopType, "Restart", "Yoyo", "Incremental");
