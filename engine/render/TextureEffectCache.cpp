/*
 * Builds processed copies of textures on the CPU and hands them out again while source content and
 * key still match. Get searches a list ordered by last use, rebuilds on a miss, then trims to the
 * byte budget; EndFrame does the upkeep for every registered cache and advances the shared frame
 * counter that Trim measures age by. Pins tie the two halves together: a live Gather collects one
 * for each copy handed out, and Trim reads the pin's use count.
 */
#include "engine/render/TextureEffectCache.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace eng {

namespace {

// Never destroyed: caches are function statics that can outlive any other static at exit.
std::vector<TextureEffectCache*>& Caches() {
    static auto* caches = new std::vector<TextureEffectCache*>();
    return *caches;
}
std::uint64_t gFrame = 1;
thread_local TextureEffectCache::Gather* gGather = nullptr;

bool Gone(std::uint64_t source) {
    return detail::ObjectTable::Lookup(static_cast<std::uint32_t>(source >> 32), static_cast<std::uint32_t>(source)) ==
           nullptr;
}

}  // namespace

// Live Gathers form a per-thread stack linked through outer_, so they must end in reverse order of
// creation, and `into` must outlive its Gather.
TextureEffectCache::Gather::Gather(std::vector<std::shared_ptr<const void>>& into) : into_(into), outer_(gGather) {
    gGather = this;
}

TextureEffectCache::Gather::~Gather() { gGather = outer_; }

void TextureEffectCache::Pin(const std::shared_ptr<const int>& pin) {
    for (Gather* g = gGather; g; g = g->outer_) g->into_.push_back(pin);
}

TextureEffectCache::TextureEffectCache(std::size_t maxBytes) : maxBytes_(maxBytes) { Caches().push_back(this); }

TextureEffectCache::~TextureEffectCache() { std::erase(Caches(), this); }

TextureEffectCache::Entries::iterator TextureEffectCache::Erase(Entries::iterator it) {
    bytes_ -= it->bytes;
    return entries_.erase(it);
}

void TextureEffectCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

void TextureEffectCache::DropGone() {
    for (auto it = entries_.begin(); it != entries_.end();) it = Gone(it->source) ? Erase(it) : std::next(it);
}

void TextureEffectCache::Trim() {
    for (auto it = entries_.end(); bytes_ > maxBytes_ && it != entries_.begin();) {
        // Walks from the least recently used end. With gFrame at 7, a copy last used in frame 5
        // may go (5 + 1 < 7) but one from frame 6 stays. A use count of 1 means only the entry
        // itself holds the pin.
        --it;
        // Drawn this frame or the last, or held by a kept picture: it is still shown.
        if (it->usedFrame + 1 < gFrame && it->pin.use_count() == 1) it = Erase(it);
    }
}

std::shared_ptr<Texture> TextureEffectCache::Get(const Texture& source, std::uint64_t key, const Process& process) {
    const std::uint64_t id = source.GetInstanceID();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->source != id || it->key != key) continue;
        if (it->sourceVersion == source.contentVersion()) {
            it->usedFrame = gFrame;
            entries_.splice(entries_.begin(), entries_, it);
            Pin(entries_.front().pin);
            return entries_.front().texture;
        }
        // Same source and key but older content: the entry is replaced, which keeps at most one
        // per pair.
        Erase(it);
        break;
    }
    PixelImage img = source.ReadPixels();
    if (process) process(img);
    auto t = Texture::FromPixels(img);
    t->SetFilterMode(source.filterMode());
    t->SetName(source.name());
    // Once uploaded, the copy's pixels are made again from the source when needed.
    t->SetPixelSource([from = Ref<const Texture>(&source), version = source.contentVersion(),
                       process]() -> std::optional<PixelImage> {
        const Texture* src = from.get();
        if (!src || src->contentVersion() != version) return std::nullopt;
        PixelImage again = src->ReadPixels();
        if (process) process(again);
        return again;
    });
    ++builds_;
    const std::size_t bytes = static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4;
    entries_.push_front({id, source.contentVersion(), key, t, bytes, gFrame, std::make_shared<const int>(0)});
    bytes_ += bytes;
    Pin(entries_.front().pin);
    // The new entry carries the current frame, so this cannot evict it even when it alone exceeds
    // the budget.
    Trim();
    return t;
}

void TextureEffectCache::EndFrame() {
    for (TextureEffectCache* cache : Caches()) {
        // Copies of dead sources go first, pinned or not, so their bytes are freed before Trim
        // picks among the rest.
        cache->DropGone();
        cache->Trim();
    }
    ++gFrame;
}

std::uint64_t TextureEffectCache::KeyOf(std::initializer_list<float> values) {
    std::uint64_t h = 1469598103934665603ull;
    for (float v : values) {
        // 0.5 and 0.50001 both become 512 and share a key; NaN and infinities count as 0, as
        // llround has no defined result for them.
        const auto q = static_cast<std::int64_t>(std::isfinite(v) ? std::llround(static_cast<double>(v) * 1024.0) : 0);
        h ^= static_cast<std::uint64_t>(q);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace eng
