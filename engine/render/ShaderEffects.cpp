/*
 * Keeps one table from shader name to draw routine and sends a sprite draw through the routine its
 * material names. Draw looks the name up, falls back to the default routine when there is none,
 * and runs it. The built-in routines multiply the draw's colour by the material's tint and end in
 * DrawDefault, which settles the blend mode and passes one quad to the draw context.
 */
#include "engine/render/ShaderEffects.h"

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

#include <map>
#include <set>

namespace eng {

namespace {

struct Registry {
    std::map<std::string, ShaderEffects::DrawRoutine, std::less<>> routines;
    std::set<std::string, std::less<>> reported;
    Registry();
};

Registry& R() {
    // Built on the first call, so code that runs during static initialisation can already register
    // routines and finds the built-in ones in place.
    static Registry r;
    return r;
}

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A texture set on the material wins over the one the draw carries.
const Texture* MainTexture(const SpriteDraw& d) {
    if (d.material) {
        if (auto t = d.material->mainTexture()) return t.get();
    }
    return d.texture;
}

Color MaterialTint(const SpriteDraw& d) {
    return d.material ? Tint(d.color, d.material->GetColorOr("_Color", Color::White())) : d.color;
}

Registry::Registry() {
    routines.emplace(std::string(Material::kDefaultShader),
                     [](const SpriteDraw& d) { ShaderEffects::DrawDefault(d, MainTexture(d), MaterialTint(d)); });
    routines.emplace("Opacity", [](const SpriteDraw& d) {
        Color c = MaterialTint(d);
        c.a *= d.material ? d.material->GetFloatOr("_Opacity", 1.0f) : 1.0f;
        ShaderEffects::DrawDefault(d, MainTexture(d), c);
    });
}

}  // namespace

void ShaderEffects::Register(std::string name, DrawRoutine routine) {
    if (name.empty() || !routine) {
        Log::Error("A shader effect needs a name and a routine; '{}' not registered", name);
        return;
    }
    R().routines[std::move(name)] = std::move(routine);
}

void ShaderEffects::Unregister(std::string_view name) {
    auto& r = R().routines;
    // The default routine stays registered because Draw falls back to it and uses the result
    // without checking for end().
    if (auto it = r.find(name); it != r.end() && name != Material::kDefaultShader) r.erase(it);
}

bool ShaderEffects::Has(std::string_view name) { return R().routines.contains(name); }

std::vector<std::string> ShaderEffects::names() {
    std::vector<std::string> out;
    for (const auto& [n, fn] : R().routines) out.push_back(n);
    return out;
}

void ShaderEffects::Draw(const SpriteDraw& draw) {
    Registry& r = R();
    const std::string_view name = draw.material ? std::string_view(draw.material->shader()) : Material::kDefaultShader;
    auto it = r.routines.find(name);
    if (it == r.routines.end()) {
        // emplace reports true just for a name not yet in the set, which limits the warning to one
        // per unknown shader.
        if (r.reported.emplace(name).second)
            Log::Warning("Unknown shader '{}'; drawing with {}", name, Material::kDefaultShader);
        it = r.routines.find(Material::kDefaultShader);
    }
    // Copy: a routine may register others while it runs.
    DrawRoutine fn = it->second;
    fn(draw);
}

void ShaderEffects::DrawDefault(const SpriteDraw& draw, const Texture* texture, const Color& color) {
    BlendMode blend = draw.blend;
    if (draw.material && draw.material->HasProperty("_Blend")) {
        const int b = static_cast<int>(draw.material->GetFloatOr("_Blend", 0.0f));
        // The fraction is cut off before the range check: 2.7 becomes 2, while 4 is out of range
        // and gives Alpha.
        blend = b >= 0 && b <= 3 ? static_cast<BlendMode>(b) : BlendMode::Alpha;
    }
    draw.context.DrawQuad(texture, draw.corners, draw.uvs, color, blend);
}

}  // namespace eng
