#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace eng {
class GameObject;
}

// Where an object appears on the screen, in pixels with the origin at the bottom left: the
// middle of an interface element's rectangle, or a scene object's position through the camera
// that draws its layer. Nothing when no camera or canvas shows it.
class ScreenPoint {
public:
    static std::optional<eng::Vector2> Of(const eng::GameObject& go);
};
