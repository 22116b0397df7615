/*
 * Turns sound-file bytes or raw PCM into float samples at the mixer's rate in one or two channels,
 * and writes PCM out as 16-bit WAV. The two decoders unpack their format and then pass the result
 * through Convert, where SDL changes sample format, rate and channel count. ToMixFormat goes the
 * same way unless the buffer already fits. A decoder that fails returns nothing and puts the
 * reason in `error`, while ToMixFormat logs the failure and hands back an empty mono buffer. No
 * state is kept between calls.
 */
#include "engine/audio/AudioCodec.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggMemory.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

// Runs SDL's converter from any SDL sample format to float at the mixer rate.
std::optional<PcmBuffer> Convert(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
                                 std::string& error) {
    // Rejecting zero channels here also protects the modulo by the frame size below.
    if (channels <= 0 || channels > 8 || rate <= 0) {
        error = fmt::format("unsupported layout ({} channels at {} Hz)", channels, rate);
        return std::nullopt;
    }
    // Mono stays mono; three to eight channels are mixed down to two by SDL.
    const int outChannels = std::min(channels, 2);
    const std::size_t inFrameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // For 16-bit stereo a frame is 4 bytes, so 1003 bytes are cut to 1000.
    bytes -= bytes % inFrameBytes;  // a torn last frame is dropped
    PcmBuffer out;
    out.channels = outChannels;
    out.sampleRate = AudioClip::kSampleRate;
    // No whole frame is a success with an empty buffer, not an error; this also keeps a null
    // `data` away from memcpy.
    if (bytes == 0) return out;
    // SDL counts converter lengths in int, so the size must stay well below INT_MAX before the
    // cast to `cvt.len`.
    if (bytes > INT_MAX / 16) {
        error = "sound too long";
        return std::nullopt;
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), AudioClip::kSampleRate) < 0) {
        error = fmt::format("cannot convert: {}", SDL_GetError());
        return std::nullopt;
    }
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, and the data may grow on the way, so the buffer must hold the input
    // times `len_mult`.
    std::vector<Uint8> work(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) + 64);
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = fmt::format("cannot convert: {}", SDL_GetError());
        return std::nullopt;
    }
    // When no conversion was needed SDL_ConvertAudio did not run, so the input length is still the
    // right one.
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    out.samples.resize(static_cast<std::size_t>(outBytes) / sizeof(float));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(outChannels));
    // Float files can carry NaN or infinity, which would spread through every sum in the mixer;
    // such samples become silence.
    for (float& s : out.samples) {
        if (!std::isfinite(s)) s = 0;
    }
    return out;
}

// Writes the lowest `bytes` bytes of `v`, least significant first: 0x1234 with two bytes gives 34
// then 12.
void PutLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<PcmBuffer> AudioCodec::DecodeWav(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        error = bytes.empty() ? "empty file" : "file too large";
        return std::nullopt;
    }
    // The stream reads straight from `bytes` without copying, so the view must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` on success and on failure, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        if (error.empty()) error = "not a WAV file";
        return std::nullopt;
    }
    // Convert copies what it needs, so SDL's buffer can be freed right after, whether or not it
    // succeeded.
    auto out = Convert(buf, len, spec.format, spec.channels, spec.freq, error);
    SDL_FreeWAV(buf);
    return out;
}

// Decodes the whole stream into one interleaved float buffer, then converts it. Damage partway
// through keeps what was decoded before it; a stream that will not open or has a bad layout fails.
std::optional<PcmBuffer> AudioCodec::DecodeOgg(std::string_view bytes, std::string& error) {
    ogg::MemoryFile file{bytes.data(), bytes.size(), 0};
    OggVorbis_File vf;
    const int opened = ov_open_callbacks(&file, &vf, nullptr, 0, ogg::MemoryCallbacks());
    if (opened < 0) {
        error = ogg::VorbisError(opened);
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    // The upper limit also lets the rate fit the int that Convert takes.
    if (channels <= 0 || rate <= 0 || rate > 384000) {
        ov_clear(&vf);
        error = "bad stream layout";
        return std::nullopt;
    }

    std::vector<float> interleaved;
    int bitstream = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns up to 4096 frames per channel; 0 means the end. The planes belong to the decoder
        // and last until the next read, so they are interleaved at once.
        const long n = ov_read_float(&vf, &pcm, 4096, &bitstream);
        if (n == 0) break;
        if (n == OV_HOLE) continue;  // a gap in the data; the decoder resyncs
        if (n < 0) {
            Log::Warning("ogg: {} after {} samples; keeping what decoded", ogg::VorbisError(static_cast<int>(n)),
                         interleaved.size() / static_cast<std::size_t>(channels));
            break;
        }
        // Chained Ogg streams may change layout between links, but the buffer is converted with a
        // single rate and channel count, so decoding stops at the first link that differs.
        const vorbis_info* link = ov_info(&vf, bitstream);
        if (!link || link->channels != channels || link->rate != rate) {
            Log::Warning("ogg: a chained stream changes its layout; stopping there");
            break;
        }
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) interleaved.push_back(pcm[c][i]);
        }
    }
    ov_clear(&vf);
    return Convert(interleaved.data(), interleaved.size() * sizeof(float), AUDIO_F32SYS, channels,
                   static_cast<int>(rate), error);
}

std::string AudioCodec::EncodeWav(const PcmBuffer& pcm) {
    const int channels = std::max(pcm.channels, 1);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes, a size
    // field of 236 and a file of 244 bytes.
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<std::uint32_t>(channels), 2);
    PutLE(out, static_cast<std::uint32_t>(pcm.sampleRate), 4);
    PutLE(out, static_cast<std::uint32_t>(pcm.sampleRate * channels * 2), 4);
    PutLE(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (float s : pcm.samples) {
        // Samples beyond full scale are clipped, since the cast to 16 bits would wrap them.
        // Scaling by 32767 maps -1 to -32767, so both signs are symmetric.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        PutLE(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

// A buffer already at the mixer rate in mono or stereo skips SDL and just loses an incomplete last
// frame. On failure the caller still gets a valid, empty buffer.
PcmBuffer AudioCodec::ToMixFormat(PcmBuffer pcm) {
    if (pcm.sampleRate == AudioClip::kSampleRate && (pcm.channels == 1 || pcm.channels == 2)) {
        pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % static_cast<std::size_t>(pcm.channels));
        return pcm;
    }
    std::string error;
    auto out = Convert(pcm.samples.data(), pcm.samples.size() * sizeof(float), AUDIO_F32SYS, pcm.channels,
                       pcm.sampleRate, error);
    if (!out) {
        Log::Error("audio: {}; using silence", error);
        return PcmBuffer{{}, 1, AudioClip::kSampleRate};
    }
    return std::move(*out);
}

}  // namespace eng
