#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioCodec.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <algorithm>
#include <cctype>

namespace eng {

AudioClip::AudioClip(PcmBuffer pcm, std::string name) {
    SetName(std::move(name));
    PcmBuffer mixed = AudioCodec::ToMixFormat(std::move(pcm));
    channels_ = mixed.channels;
    frames_ = mixed.frames();
    data_ = std::move(mixed.samples);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.stem().string();
    std::string ext = file.extension().string();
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
    else if (ext == ".ogg")
        pcm = AudioCodec::DecodeOgg(*bytes, error);
    else
        error = fmt::format("unknown sound type '{}'", ext);
    if (!pcm) {
        Log::Error("audio: {}: {}; using a silent clip", file.string(), error);
        return Silent(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(*pcm), std::move(name));
}

}  // namespace eng
