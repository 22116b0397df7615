#pragma once

#include "engine/audio/PcmBuffer.h"
#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// A sound ready to play: float PCM at the mixer's rate, mono or stereo. Whatever is handed in
// is converted once, at construction. Engine object: make it on the main thread.
class AudioClip final : public Asset {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    explicit AudioClip(PcmBuffer pcm, std::string name = {});

    std::string_view TypeName() const override { return "AudioClip"; }

    int channels() const { return channels_; }
    int frequency() const { return kSampleRate; }
    // Sample frames per channel.
    std::int64_t samples() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    bool empty() const { return frames_ == 0; }
    // Interleaved, samples() * channels() values.
    std::span<const float> data() const { return data_; }

    // A clip of length 0, for whatever failed to load.
    static std::shared_ptr<AudioClip> Silent(std::string name);

    // A .wav, .ogg or synth description (.json) file. Never null: a file that cannot be read or
    // decoded is logged and gives a silent clip.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name = {});

private:
    std::vector<float> data_;
    std::int64_t frames_ = 0;
    int channels_ = 1;
};

}  // namespace eng
