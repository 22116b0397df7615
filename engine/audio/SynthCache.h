#pragma once

#include "engine/audio/PcmBuffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

class SynthSound;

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

    // The rendering of `sound` (whose description is `descriptionText`), from the cache when it
    // holds it, else rendered and stored.
    static PcmBuffer Render(const SynthSound& sound, std::string_view descriptionText, std::string_view source);
    // Renders a description into the cache unless it is there already; for loading threads.
    // Descriptions with errors are left to the loader, which logs them.
    static void Prepare(std::string_view descriptionText, std::string_view source);
};

}  // namespace eng
