/*
 * Holds a sound's samples, either complete from the start or decoded on demand from a source that
 * can be reopened. For the second kind, DecodeTo extends the sample buffer as far as asked, and
 * the handle from Use throws the samples away when its last copy goes, after which decoding starts
 * again from the beginning. The source and the buffer must stand at the same position, so they are
 * released together. LoadFile gives a silent clip when a file cannot be read or decoded.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioCodec.h"
#include "engine/audio/OggStream.h"
#include "engine/audio/SampleSource.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <algorithm>
#include <cctype>

namespace eng {

// Such a clip has no opener, so the decoding and release methods leave its samples alone.
AudioClip::AudioClip(PcmBuffer pcm, std::string name) {
    SetName(std::move(name));
    PcmBuffer mixed = AudioCodec::ToMixFormat(std::move(pcm));
    channels_ = mixed.channels;
    frames_ = mixed.frames();
    data_ = std::move(mixed.samples);
}

AudioClip::~AudioClip() = default;

// The handle Use gives out: the last copy to go frees the clip's decoded samples.
struct AudioClip::Playing {
    std::shared_ptr<const AudioClip> clip;
    ~Playing() {
        if (clip) clip->ReleaseSamples();
    }
};

// Nothing is decoded here. The length and channel count given are binding: DecodeTo pads or cuts
// the samples to match them.
std::shared_ptr<AudioClip> AudioClip::OnDemand(std::string name, std::int64_t frames, int channels, SourceOpener open) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->frames_ = std::max<std::int64_t>(frames, 0);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->open_ = std::move(open);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string bytes, std::string name, std::string& error) {
    auto encoded = std::make_shared<const std::string>(std::move(bytes));
    // Opened once to prove the bytes decode and to learn the length; the probe is then dropped.
    std::unique_ptr<OggStream> probe = OggStream::Open(encoded, error);
    if (!probe) return nullptr;
    // Each opened stream shares the one encoded copy, which lives as long as the opener does.
    return OnDemand(std::move(name), probe->frames(), probe->channels(), [encoded]() -> std::unique_ptr<SampleSource> {
        std::string ignored;
        return OggStream::Open(encoded, ignored);
    });
}

// Decodes the entire clip first, so the first call on a long sound is costly.
std::span<const float> AudioClip::data() const {
    DecodeTo(frames_);
    return data_;
}

std::int64_t AudioClip::decodedFrames() const {
    // Samples are interleaved: 9600 values in 2 channels are 4800 frames.
    return channels_ > 0 ? static_cast<std::int64_t>(data_.size()) / channels_ : 0;
}

// Opens the source if needed, but decodes nothing. True also means there is nothing left to wait
// for.
bool AudioClip::ReadyToDecode() const {
    if (!open_ || decodedFrames() >= frames_) return true;
    if (!source_) {
        source_ = open_();
        if (!source_) return true;  // DecodeTo says why and plays silence
        // Room for the whole clip up front, so the buffer need not move as decoding extends it.
        data_.reserve(static_cast<std::size_t>(frames_ * channels_));
    }
    return source_->Ready();
}

void AudioClip::DecodeTo(std::int64_t frames) const {
    if (!open_) return;
    // Requests past the end are cut to the clip's length.
    frames = std::min(frames, frames_);
    if (decodedFrames() >= frames) return;
    const auto whole = static_cast<std::size_t>(frames_ * channels_);
    if (!source_) {
        source_ = open_();
        if (!source_) {
            // It could be made when loaded; whatever broke since, the clip plays as silence.
            Log::Error("audio: the samples of {} cannot be made any more; playing silence", name());
            data_.assign(whole, 0.0f);
            return;
        }
        data_.reserve(whole);
    }
    // Entered when the source stops early or the clip is complete. Filling the buffer to full
    // length also makes later calls return at once.
    if (!source_->ReadTo(data_, frames) || decodedFrames() >= frames_) {
        // As long as it said it was: a short source ends in silence, a long one is cut.
        data_.resize(whole, 0.0f);
        source_.reset();
    }
}

// Clips with all samples in memory need no handle and get null. Others share one handle among all
// users, so samples stay until the last user is done.
std::shared_ptr<void> AudioClip::Use(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !clip->open_) return nullptr;
    if (std::shared_ptr<Playing> playing = clip->playing_.lock()) return playing;
    auto playing = std::make_shared<Playing>();
    playing->clip = clip;
    // Stored as a weak pointer: the handle owns the clip, and an owning pointer back would keep
    // both alive for good.
    clip->playing_ = playing;
    return playing;
}

void AudioClip::ReleaseSamples() const {
    if (!open_) return;
    source_.reset();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<float>().swap(data_);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.stem().string();
    std::string ext = file.extension().string();
    // Lower-cased so that "Hit.WAV" is read as ".wav".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });

    auto bytes = FileUtil::ReadFile(file);
    if (!bytes) {
        Log::Error("audio: cannot read {}; using a silent clip", file.string());
        return Silent(std::move(name));
    }
    if (ext == ".json") return SynthRenderer::FromJsonText(*bytes, file.string(), std::move(name));

    std::string error;
    std::optional<PcmBuffer> pcm;
    if (ext == ".wav")
        pcm = AudioCodec::DecodeWav(*bytes, error);
    else if (ext == ".ogg") {
        // On failure pcm stays empty and error is set, so control falls into the silent-clip
        // branch below.
        if (auto clip = FromOgg(std::move(*bytes), name, error)) return clip;
    } else
        error = fmt::format("unknown sound type '{}'", ext);
    if (!pcm) {
        Log::Error("audio: {}: {}; using a silent clip", file.string(), error);
        return Silent(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(*pcm), std::move(name));
}

}  // namespace eng
