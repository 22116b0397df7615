#pragma once

#include "engine/audio/PcmBuffer.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Decoding and encoding of sound files, as plain data (safe on worker threads).
class AudioCodec {
public:
    // RIFF WAVE through SDL (PCM 8/16/24/32-bit, float, ADPCM). Converted to the mixer format.
    // On failure: nothing, and the reason in `error`.
    static std::optional<PcmBuffer> DecodeWav(std::string_view bytes, std::string& error);
    // Ogg Vorbis through libvorbisfile, converted to the mixer format.
    static std::optional<PcmBuffer> DecodeOgg(std::string_view bytes, std::string& error);
    // A 16-bit PCM WAV file of the buffer, at its own rate and channel count.
    static std::string EncodeWav(const PcmBuffer& pcm);

    // Float at AudioClip::kSampleRate with one or two channels (more are mixed down to two).
    static PcmBuffer ToMixFormat(PcmBuffer pcm);
};

}  // namespace eng
