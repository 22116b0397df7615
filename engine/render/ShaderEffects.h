#pragma once

#include "engine/render/SpriteDraw.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Named draw routines that stand in for shaders: a material's shader name picks one. Built in:
// "Sprites/Default" (texture "_MainTex" if set, tint "_Color", blend "_Blend" = 0 alpha,
// 1 additive, 2 multiply, 3 opaque) and "Opacity" (the default, with alpha times "_Opacity").
class ShaderEffects {
public:
    using DrawRoutine = std::function<void(const SpriteDraw&)>;

    // Replaces a routine of the same name.
    static void Register(std::string name, DrawRoutine routine);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> names();

    // Draws with the material's routine; no material, the default one; an unknown shader logs
    // once and draws with the default.
    static void Draw(const SpriteDraw& draw);
    // The default routine with an explicit texture and colour, for routines that build on it.
    static void DrawDefault(const SpriteDraw& draw, const Texture* texture, const Color& color);
};

}  // namespace eng
