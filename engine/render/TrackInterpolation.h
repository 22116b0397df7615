#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

// How a track moves between its keys: the curve's own tangents, straight lines, or holding
// each key's value until the next.
enum class TrackInterpolation { Curve, Linear, Constant };

}  // namespace eng

ENG_ENUM_NAMES(eng::TrackInterpolation, "Curve", "Linear", "Constant");
