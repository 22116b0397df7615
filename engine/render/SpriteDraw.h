#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/BlendMode.h"

#include <array>

namespace eng {

class Material;
class Sprite;
class Texture;
struct DrawContext;

// One textured quad for a shader effect to draw.
struct SpriteDraw {
    const DrawContext& context;
    const Texture* texture = nullptr;  // the sprite's; null draws flat colour
    std::array<Vector3, 4> corners{};  // world space: lower-left, lower-right, upper-right, upper-left
    std::array<Vector2, 4> uvs{};
    Color color{};  // the renderer's colour
    const Material* material = nullptr;
    BlendMode blend = BlendMode::Alpha;
    const Sprite* sprite = nullptr;
};

}  // namespace eng
