/*
 * Defines two filter modes and gives each a text name.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

enum class FilterMode { Point, Bilinear };

}  // namespace eng

ENG_ENUM_NAMES(eng::FilterMode, "Point", "Bilinear");
