#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// What a particle system does once it has stopped emitting and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

}  // namespace eng

ENG_ENUM_NAMES(eng::ParticleStopAction, "None", "Disable", "Destroy", "Callback");
