#pragma once

#include "engine/audio/PcmBuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

struct SynthDescription;

// Rendered synth descriptions kept in the data folder (sounds/<key>.pcm), so a sound is made
// once, not at every start. The key is a hash of the description's text and the synthesizer's
// version: editing either makes a new file. A cache file that is short, of another version or
// key, or fails its checksum is logged and rendered again. Any thread.
class SynthCache {
public:
    // Bumped whenever the synthesizer's output changes.
    static constexpr std::uint32_t kVersion = 1;

    static std::uint64_t KeyOf(std::string_view descriptionText, std::uint32_t version = kVersion);
    static std::filesystem::path PathOf(std::uint64_t key);

    // The cached rendering of the key, or nothing (logged when a file was there but unusable).
    static std::optional<PcmBuffer> Read(std::uint64_t key, std::uint32_t version = kVersion);
    static bool Write(std::uint64_t key, const PcmBuffer& pcm, std::uint32_t version = kVersion);
    // A cached rendering's shape from its file's header alone, when the file is of this version
    // and key and as long as its header says; the samples' checksum is checked when they are read.
    struct Shape {
        std::int64_t frames = 0;
        int channels = 1;
        int sampleRate = 0;
        double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    };
    static std::optional<Shape> Peek(std::uint64_t key, std::uint32_t version = kVersion);

    // The rendering of `sound` (whose description is `descriptionText`), from the cache when it
    // holds it, else rendered and stored.
    static PcmBuffer Render(const SynthDescription& sound, std::string_view descriptionText, std::string_view source);
    // Renders a description into the cache unless it is there already; for loading threads.
    // Descriptions with errors are left to the loader, which logs them. One of
    // AudioClip::kOnDemandSeconds or more (music) renders on a thread of its own that the caller
    // does not wait for: its clip needs only its length until it plays, and Render waits for it
    // should it be asked for first.
    static void Prepare(std::string_view descriptionText, std::string_view source);
    // Waits for every rendering Prepare left running (before the data folder or the process goes).
    static void FinishRenderingAhead();
    static std::size_t renderingAhead();
    // True while Prepare's rendering of this key runs.
    static bool RenderingAhead(std::uint64_t key);

private:
    static bool WriteTo(const std::filesystem::path& file, std::uint64_t key, const PcmBuffer& pcm,
                        std::uint32_t version);
};

}  // namespace eng
