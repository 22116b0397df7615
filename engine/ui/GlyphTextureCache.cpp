#include "engine/ui/GlyphTextureCache.h"

#include "engine/core/Engine.h"
#include "engine/text/GlyphAtlas.h"

#include <cstring>

namespace eng {

GlyphTextureCache* GlyphTextureCache::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<GlyphTextureCache>() : nullptr;
}

const Texture* GlyphTextureCache::Get(const GlyphAtlas& atlas, int page) {
    if (page < 0 || page >= atlas.pageCount()) return nullptr;
    const GlyphAtlas::Page& p = atlas.page(page);
    Entry& e = entries_[{atlas.id(), page}];
    if (!e.texture || e.version != p.version) {
        PixelImage image(p.width, p.height);
        std::memcpy(image.data(), p.rgba.data(), p.rgba.size());
        if (e.texture)
            e.texture->SetPixels(image);
        else
            e.texture = Texture::FromPixels(image);
        e.version = p.version;
    }
    return e.texture.get();
}

}  // namespace eng
