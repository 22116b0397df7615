/*
 * Lists the blend modes that DrawContext passes to the device.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

namespace eng {

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

}  // namespace eng

ENG_ENUM_NAMES(eng::BlendMode, "Alpha", "Additive", "Multiply", "Opaque");
