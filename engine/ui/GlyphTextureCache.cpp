#include "engine/ui/GlyphTextureCache.h"

#include "engine/core/Engine.h"
#include "engine/text/GlyphAtlas.h"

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
        // The atlas keeps the glyphs, so the texture keeps only its device copy.
        // White everywhere, so filtering at glyph edges never pulls in black.
        auto copy = [&atlas, page]() -> std::optional<PixelImage> {
            const GlyphAtlas::Page& src = atlas.page(page);
            PixelImage image(src.width, src.height, Color(1, 1, 1, 0));
            std::uint8_t* px = image.data();
            for (const std::uint8_t a : src.coverage) {
                px[3] = a;
                px += 4;
            }
            return image;
        };
        if (!e.texture) e.texture = std::make_shared<Texture>();
        e.texture->SetPixels(*copy());
        e.texture->SetPixelSource(copy);
        e.version = p.version;
    }
    return e.texture.get();
}

}  // namespace eng
