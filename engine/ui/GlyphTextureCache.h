#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace eng {

class GlyphAtlas;

// Textures of glyph atlas pages, refreshed when a page gains glyphs. An engine service.
class GlyphTextureCache {
public:
    // The current engine's cache; null when no engine runs.
    static GlyphTextureCache* Current();

    const Texture* Get(const GlyphAtlas& atlas, int page);
    std::size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::uint64_t version = 0;
    };
    std::map<std::pair<std::uint64_t, int>, Entry> entries_;
};

}  // namespace eng
