#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {

// A shader name and named properties. The shader names a ShaderEffects draw routine that reads
// the properties. Content: {"type": "Material", "_shader": "Opacity",
// "_floats": [{"name": "_Opacity", "value": 1}], "_ints": [...], "_colors": [{"name", "value"}],
// "_textures": [{"name": "_MainTex", "texture": "Sprites/Hand"}]}.
// Floats and ints read each other (a float property answers GetInt, rounded).
class Material : public DataRecord {
    ENG_RECORD(Material)
public:
    static constexpr std::string_view kDefaultShader = "Sprites/Default";

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    static std::shared_ptr<Material> Create(std::string shader) {
        return std::make_shared<Material>(std::move(shader));
    }
    // Same shader and properties (textures shared).
    std::shared_ptr<Material> Clone() const;

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);

    bool HasProperty(std::string_view name) const { return props_.contains(name); }
    // Missing properties read 0 / clear / null, with a log line (once per name).
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // Quiet reads for draw routines.
    float GetFloatOr(std::string_view name, float fallback) const;
    Color GetColorOr(std::string_view name, const Color& fallback) const;
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    // "_Color" and "_MainTex".
    Color color() const { return GetColorOr("_Color", Color::White()); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Bumped on every change; caches of derived pictures key on it.
    std::uint64_t version() const { return version_; }
    // This material, its version and its textures' content versions in one value: it changes
    // whenever what the material draws may.
    std::uint64_t DrawDigest() const;

    void Fields(FieldVisitor& v) override;

private:
    enum class Kind { Float, Int, Color, Vector, Texture };
    struct Property {
        Kind kind = Kind::Float;
        float f = 0;
        int i = 0;
        Color c{};
        Vector4 v{0};
        std::shared_ptr<Texture> t;
    };
    const Property* Find(std::string_view name, bool report) const;
    Property& Slot(std::string_view name);

    std::string shader_{kDefaultShader};
    std::map<std::string, Property, std::less<>> props_;
    std::uint64_t version_ = 1;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
