#include "engine/render/TextureEffectCache.h"

#include <cmath>

namespace eng {

std::shared_ptr<Texture> TextureEffectCache::Get(const Texture& source, std::uint64_t key, const Process& process) {
    const std::uint64_t id = source.GetInstanceID();
    // A copy of a picture that is gone (a sprite rasterized anew, a story's art let go) is never
    // asked for again.
    std::erase_if(entries_, [](const Entry& e) {
        return detail::ObjectTable::Lookup(static_cast<std::uint32_t>(e.source >> 32),
                                           static_cast<std::uint32_t>(e.source)) == nullptr;
    });
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->source != id || it->key != key) continue;
        if (it->sourceVersion == source.contentVersion()) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().texture;
        }
        entries_.erase(it);
        break;
    }
    PixelImage img = source.ReadPixels();
    if (process) process(img);
    auto t = Texture::FromPixels(img);
    t->SetFilterMode(source.filterMode());
    t->SetName(source.name());
    ++builds_;
    entries_.push_front({id, source.contentVersion(), key, t});
    while (entries_.size() > capacity_) entries_.pop_back();
    return t;
}

std::uint64_t TextureEffectCache::KeyOf(std::initializer_list<float> values) {
    std::uint64_t h = 1469598103934665603ull;
    for (float v : values) {
        const auto q = static_cast<std::int64_t>(std::isfinite(v) ? std::llround(static_cast<double>(v) * 1024.0) : 0);
        h ^= static_cast<std::uint64_t>(q);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace eng
