#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// Where particles start and where they fly. Cone: from a disc of the shape radius, within the
// shape angle of local +y. Sphere: from inside the radius, any direction. Circle: from a circle
// of the radius in the local x-y plane, outwards. Point: from the origin along local +y.
enum class ParticleShape { Cone, Sphere, Circle, Point };

}  // namespace eng

ENG_ENUM_NAMES(eng::ParticleShape, "Cone", "Sphere", "Circle", "Point");
