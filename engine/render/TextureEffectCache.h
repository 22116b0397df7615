#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>

namespace eng {

// Derived pictures for CPU shader effects: a processed copy of a source texture, made once per
// (source content, key) and kept while it is used. The least recently used copies go first, and
// the copies of a source that no longer exists go at the next Get.
class TextureEffectCache {
public:
    using Process = std::function<void(PixelImage&)>;

    explicit TextureEffectCache(std::size_t capacity = 32) : capacity_(capacity ? capacity : 1) {}

    // The processed copy, made from source.ReadPixels() when the key or the source changed.
    std::shared_ptr<Texture> Get(const Texture& source, std::uint64_t key, const Process& process);
    std::size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }
    // Counts the copies made (a miss each).
    std::size_t builds() const { return builds_; }

    // A key from effect parameters, quantised to 1/1024 so float noise does not rebuild.
    static std::uint64_t KeyOf(std::initializer_list<float> values);

private:
    struct Entry {
        std::uint64_t source;
        std::uint64_t sourceVersion;
        std::uint64_t key;
        std::shared_ptr<Texture> texture;
    };
    std::list<Entry> entries_;  // most recent first
    std::size_t capacity_;
    std::size_t builds_ = 0;
};

}  // namespace eng
