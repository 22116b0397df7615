#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <vector>

namespace eng {

// Derived pictures for CPU shader effects: a processed copy of a source texture, made once per
// (source content, key) and kept while it is used. A copy keeps only its device picture once
// drawn; its pixels are made again from the source when they are needed (a new device, a read),
// so the process is kept with it and must hold what it reads by value.
//
// Bounded by bytes: copies used in the current frame, or pinned by a kept picture (see Gather),
// stay whatever they weigh (a drawable needs them); past the budget the least recently used of the others go first, at the next Get or at
// the end of the frame. Copies of a source that no longer exists go at the end of the frame.
class TextureEffectCache {
public:
    using Process = std::function<void(PixelImage&)>;

    explicit TextureEffectCache(std::size_t maxBytes = 16u << 20);
    ~TextureEffectCache();
    TextureEffectCache(const TextureEffectCache&) = delete;
    TextureEffectCache& operator=(const TextureEffectCache&) = delete;

    // The processed copy, made from source.ReadPixels() when the key or the source changed.
    std::shared_ptr<Texture> Get(const Texture& source, std::uint64_t key, const Process& process);
    std::size_t size() const { return entries_.size(); }
    // The pixels the copies hold (4 bytes each).
    std::size_t bytes() const { return bytes_; }
    void Clear();
    // Counts the copies made (a miss each).
    std::size_t builds() const { return builds_; }

    // Once a frame (the render pipeline calls it): every cache lets go of the copies of sources
    // that are gone and of what is over its budget, and a new frame begins.
    static void EndFrame();

    // A key from effect parameters, quantised to 1/1024 so float noise does not rebuild.
    static std::uint64_t KeyOf(std::initializer_list<float> values);

    // While one lives, every copy handed out is also pinned into `into`: a picture kept in place
    // of drawing (a drawn layer) holds the pins of the copies it was drawn from, and a pinned copy
    // is not let go for the budget, since the picture still shows it and redrawing the picture
    // would make it again. Gathers nest; the outer ones pin too.
    class Gather {
    public:
        explicit Gather(std::vector<std::shared_ptr<const void>>& into);
        ~Gather();
        Gather(const Gather&) = delete;
        Gather& operator=(const Gather&) = delete;

    private:
        friend class TextureEffectCache;
        std::vector<std::shared_ptr<const void>>& into_;
        Gather* outer_;
    };

private:
    struct Entry {
        std::uint64_t source;
        std::uint64_t sourceVersion;
        std::uint64_t key;
        std::shared_ptr<Texture> texture;
        std::size_t bytes;
        std::uint64_t usedFrame;
        std::shared_ptr<const int> pin;  // shared while a kept picture shows the copy
    };
    using Entries = std::list<Entry>;
    Entries::iterator Erase(Entries::iterator it);
    void DropGone();
    void Trim();
    static void Pin(const std::shared_ptr<const int>& pin);

    Entries entries_;  // most recent first
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::size_t builds_ = 0;
};

}  // namespace eng
