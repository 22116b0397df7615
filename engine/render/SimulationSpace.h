#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// Local: particles move with their object. World: once emitted they stay where they are put.
enum class SimulationSpace { Local, World };

}  // namespace eng

ENG_ENUM_NAMES(eng::SimulationSpace, "Local", "World");
