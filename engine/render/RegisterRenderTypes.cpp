/*
 * Registers the render components and records by type, and ties .svg and .png files to two
 * loaders. Both read the file through Sprite::LoadFile; one returns the sprite, the other only its
 * texture.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <typeinfo>

namespace eng {

namespace {

std::shared_ptr<Asset> LoadSprite(const Resources::Request& r) { return Sprite::LoadFile(r.file); }

// A texture from a picture file; SVG is rasterized at the authored density (1 pixel per
// viewBox unit).
std::shared_ptr<Asset> LoadTexture(const Resources::Request& r) { return Sprite::LoadFile(r.file)->texture(); }

// An exact type comparison: a class derived from Texture would not match.
bool IsTexture(const std::type_info& t) { return t == typeid(Texture); }

}  // namespace

void RegisterRenderTypes() {
    ComponentRegistry::RegisterComponent<SpriteRenderer>();
    ComponentRegistry::RegisterComponent<Camera>();
    ComponentRegistry::RegisterComponent<ParticleSystem>();
    ComponentRegistry::RegisterComponent<Animator>();
    ComponentRegistry::RegisterRecord<Material>();
    ComponentRegistry::RegisterRecord<AnimatorController>();
    // Each extension gets both loaders, so the same file can be requested as a Sprite or as a
    // Texture.
    for (const char* ext : {".svg", ".png"}) {
        Resources::RegisterLoader<Sprite>(ext, LoadSprite);
        Resources::RegisterLoader(ext, typeid(Texture), IsTexture, LoadTexture);
    }
}

}  // namespace eng
