#pragma once

#include "engine/audio/PcmBuffer.h"
#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class SampleSource;

// A sound ready to play: float PCM at the mixer's rate, mono or stereo. Whatever is handed in
// is converted once, at construction. A clip made OnDemand (an Ogg voice: most of them are in a
// language nobody hears; long synthesized music: a scene lists tracks it may never play) keeps
// only its length and a way to make its samples: they are made while a voice plays it (Use,
// DecodeTo) and let go when the last one ends. Engine object: make it and play it on the main
// thread.
class AudioClip final : public Asset {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    explicit AudioClip(PcmBuffer pcm, std::string name = {});
    ~AudioClip() override;

    std::string_view TypeName() const override { return "AudioClip"; }

    int channels() const { return channels_; }
    int frequency() const { return kSampleRate; }
    // Sample frames per channel.
    std::int64_t samples() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    bool empty() const { return frames_ == 0; }
    // Interleaved, samples() * channels() values (a streamed clip decodes them all first).
    std::span<const float> data() const;

    // Clips this long or longer that can remake their samples are made OnDemand.
    static constexpr double kOnDemandSeconds = 2.0;
    using SourceOpener = std::function<std::unique_ptr<SampleSource>()>;
    // A clip of `frames` frames of `channels` channels whose samples `open` makes when played;
    // a source that gives fewer ends in silence, one that gives more is cut.
    static std::shared_ptr<AudioClip> OnDemand(std::string name, std::int64_t frames, int channels, SourceOpener open);

    // Whether the samples are made while playing.
    bool streamed() const { return static_cast<bool>(open_); }
    // Frames ready in decoded(): all of them for a clip held in memory.
    std::int64_t decodedFrames() const;
    // Makes at least the first `frames` frames (or all there are) ready in decoded().
    void DecodeTo(std::int64_t frames) const;
    // False while DecodeTo would wait for samples still being made elsewhere (SampleSource::Ready).
    bool ReadyToDecode() const;
    // The frames decoded so far, interleaved.
    std::span<const float> decoded() const { return data_; }
    // While the returned handle (or a copy) lives, a streamed clip keeps what it has decoded; the
    // last one let go frees the samples. Empty for clips held in memory.
    static std::shared_ptr<void> Use(const std::shared_ptr<const AudioClip>& clip);

    // A clip of length 0, for whatever failed to load.
    static std::shared_ptr<AudioClip> Silent(std::string name);

    // A .wav, .ogg or synth description (.json) file. Never null: a file that cannot be read or
    // decoded is logged and gives a silent clip.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name = {});

private:
    struct Playing;
    // An Ogg file's clip, or nothing (and the reason) when it does not open.
    static std::shared_ptr<AudioClip> FromOgg(std::string bytes, std::string name, std::string& error);
    void ReleaseSamples() const;

    mutable std::vector<float> data_;
    std::int64_t frames_ = 0;
    int channels_ = 1;
    SourceOpener open_;
    mutable std::unique_ptr<SampleSource> source_;
    mutable std::weak_ptr<Playing> playing_;
};

}  // namespace eng
