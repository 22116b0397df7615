/*
 * Keeps a shader name and a map of typed properties for draw routines to read. Setters reach an
 * entry through Slot, which raises version_; getters go through Find, which can log a missing
 * name. Fields sorts the properties into one list per kind, shows the lists to the visitor and
 * rebuilds the map from them, whichever way the data flows.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"

#include <cmath>
#include <vector>

namespace eng {

namespace {
template <class T>
struct NamedValue {
    std::string name;
    T value{};
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("value", value);
    }
};
struct NamedTexture {
    std::string name;
    std::shared_ptr<Texture> texture;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("texture", texture);
    }
};
}  // namespace

// Copies the map directly instead of through the setters, so the clone's version starts again at 1
// and its set of reported names is empty.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader_);
    m->props_ = props_;
    m->SetName(name());
    return m;
}

std::uint64_t Material::DrawDigest() const {
    std::uint64_t h = HashMix(GetInstanceID(), version_);
    // New content in a texture leaves version_ alone, so each texture's content version goes in
    // too. The map is sorted by name, which keeps the mixing order stable.
    for (const auto& [name, p] : props_) {
        if (p.kind == Kind::Texture && p.t) h = HashMix(HashMix(h, p.t->GetInstanceID()), p.t->contentVersion());
    }
    return h;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

const Material::Property* Material::Find(std::string_view name, bool report) const {
    auto it = props_.find(name);
    if (it != props_.end()) return &it->second;
    // emplace reports true only when a name first enters the set, so a loop asking for it each
    // frame logs once.
    if (report && reported_.emplace(name).second) {
        Log::Warning("Material '{}' ({}) has no property '{}'", this->name(), shader_, name);
    }
    return nullptr;
}

// Raises the version before the value is written, so the caller has to set kind and the matching
// field straight away.
Material::Property& Material::Slot(std::string_view name) {
    ++version_;
    auto it = props_.find(name);
    if (it == props_.end()) it = props_.emplace(std::string(name), Property{}).first;
    return it->second;
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name, true);
    if (!p) return 0.0f;
    return p->kind == Kind::Int ? static_cast<float>(p->i) : p->f;
}

float Material::GetFloatOr(std::string_view name, float fallback) const {
    const Property* p = Find(name, false);
    // Unlike GetFloat, this also falls back when the property exists but holds another kind, such
    // as a texture.
    if (!p || (p->kind != Kind::Float && p->kind != Kind::Int)) return fallback;
    return p->kind == Kind::Int ? static_cast<float>(p->i) : p->f;
}

int Material::GetInt(std::string_view name) const {
    const Property* p = Find(name, true);
    if (!p) return 0;
    // Rounds to nearest, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
    return p->kind == Kind::Float ? static_cast<int>(std::lround(p->f)) : p->i;
}

Color Material::GetColor(std::string_view name) const {
    const Property* p = Find(name, true);
    if (!p) return Color::Clear();
    // A vector answers as a colour, with x, y, z, w read as r, g, b, a; GetVector does the
    // reverse.
    if (p->kind == Kind::Vector) return {p->v.x, p->v.y, p->v.z, p->v.w};
    return p->c;
}

Color Material::GetColorOr(std::string_view name, const Color& fallback) const {
    const Property* p = Find(name, false);
    if (!p || (p->kind != Kind::Color && p->kind != Kind::Vector)) return fallback;
    return p->kind == Kind::Vector ? Color{p->v.x, p->v.y, p->v.z, p->v.w} : p->c;
}

Vector4 Material::GetVector(std::string_view name) const {
    const Property* p = Find(name, true);
    if (!p) return Vector4(0);
    if (p->kind == Kind::Color) return {p->c.r, p->c.g, p->c.b, p->c.a};
    return p->v;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name, true);
    return p ? p->t : nullptr;
}

std::shared_ptr<Texture> Material::mainTexture() const {
    const Property* p = Find("_MainTex", false);
    return p ? p->t : nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    // Checked before Slot, so NaN or infinity neither creates the property nor changes an existing
    // value or version_.
    if (!std::isfinite(value)) {
        Log::Warning("Material '{}': {} = {} ignored", this->name(), name, value);
        return;
    }
    Property& p = Slot(name);
    p.kind = Kind::Float;
    p.f = value;
}

void Material::SetInt(std::string_view name, int value) {
    Property& p = Slot(name);
    p.kind = Kind::Int;
    p.i = value;
}

void Material::SetColor(std::string_view name, const Color& value) {
    Property& p = Slot(name);
    p.kind = Kind::Color;
    p.c = value;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    Property& p = Slot(name);
    p.kind = Kind::Vector;
    p.v = value;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Property& p = Slot(name);
    p.kind = Kind::Texture;
    p.t = std::move(texture);
}

void Material::Fields(FieldVisitor& v) {
    std::vector<NamedValue<float>> floats;
    std::vector<NamedValue<int>> ints;
    std::vector<NamedValue<Color>> colors;
    std::vector<NamedValue<Vector4>> vectors;
    std::vector<NamedTexture> textures;
    for (const auto& [name, p] : props_) {
        switch (p.kind) {
            case Kind::Float: floats.push_back({name, p.f}); break;
            case Kind::Int: ints.push_back({name, p.i}); break;
            case Kind::Color: colors.push_back({name, p.c}); break;
            case Kind::Vector: vectors.push_back({name, p.v}); break;
            case Kind::Texture: textures.push_back({name, p.t}); break;
        }
    }
    v("_shader", shader_);
    v("_floats", floats);
    v("_ints", ints);
    v("_colors", colors);
    v("_vectors", vectors);
    v("_textures", textures);

    // The lists now hold what the visitor left in them. After a save that is the same set of
    // properties, after a load the new ones.
    props_.clear();
    auto named = [&](const std::string& n) {
        if (!n.empty()) return true;
        Log::Error("Material '{}': a property without a name is ignored", name());
        return false;
    };
    // The setters run kind by kind, so of two entries with one name the later wins: a float and a
    // colour both called "_Glow" end as the colour.
    for (auto& f : floats)
        if (named(f.name)) SetFloat(f.name, f.value);
    for (auto& i : ints)
        if (named(i.name)) SetInt(i.name, i.value);
    for (auto& c : colors)
        if (named(c.name)) SetColor(c.name, c.value);
    for (auto& x : vectors)
        if (named(x.name)) SetVector(x.name, x.value);
    for (auto& t : textures)
        if (named(t.name)) SetTexture(t.name, t.texture);
    if (shader_.empty()) {
        Log::Error("Material '{}' names no shader; using {}", name(), kDefaultShader);
        shader_ = std::string(kDefaultShader);
    }
    // Clearing the map does not touch version_, so content without properties still has to count
    // as a change here.
    ++version_;
}

}  // namespace eng
