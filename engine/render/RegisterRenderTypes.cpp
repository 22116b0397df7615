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

#include <any>
#include <cmath>
#include <typeinfo>

namespace eng {

namespace {

// The file as a loading thread read it, when it did.
std::shared_ptr<Sprite> SpriteOf(const Resources::Request& r) {
    if (auto data = r.Prepared<Sprite::FileData>()) return Sprite::FromFileData(*data);
    return Sprite::LoadFile(r.file);
}

std::any ReadPicture(const std::filesystem::path& file) {
    return std::make_shared<const Sprite::FileData>(Sprite::ReadFile(file));
}

std::shared_ptr<Asset> LoadSprite(const Resources::Request& r) { return SpriteOf(r); }

// A texture from a picture file; SVG is rasterized at the authored density (1 pixel per
// viewBox unit) when the texture is first drawn or read, so a scene naming textures it does not
// show yet (the hand's other skins) does not rasterize them while it loads.
std::shared_ptr<Asset> LoadTexture(const Resources::Request& r) { return SpriteOf(r)->textureWhenUsed(); }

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
    for (const char* ext : {".svg", ".png"}) {
        Resources::RegisterLoader<Sprite>(ext, LoadSprite);
        Resources::RegisterLoader(ext, typeid(Texture), IsTexture, LoadTexture);
        Resources::RegisterPreparer(ext, ReadPicture);
    }
}

}  // namespace eng
