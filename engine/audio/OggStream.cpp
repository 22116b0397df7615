/*
 * Decodes Vorbis data block by block and passes it through an SDL audio stream, which converts the
 * rate and mixes down to at most two channels. Open checks the layout and builds the converter;
 * ReadTo then pulls blocks until the caller's buffer holds enough frames. When decoding stops,
 * ReadTo pushes silence through once to bring out the converter's tail.
 */
#include "engine/audio/OggStream.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggMemory.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>

namespace eng {

struct OggStream::State {
    std::shared_ptr<const std::string> bytes;
    // vorbisfile keeps the address of this member, so a State must not move once opened; it stays
    // on the heap and only the pointer to it is handed on.
    ogg::MemoryFile file{};
    OggVorbis_File vf{};
    bool open = false;
    SDL_AudioStream* convert = nullptr;
    int channels = 0;
    long rate = 0;
    bool ended = false;
    std::vector<float> scratch;

    // The body runs before the members are destroyed, so ov_clear still finds file and bytes in
    // place.
    ~State() {
        if (convert) SDL_FreeAudioStream(convert);
        if (open) ov_clear(&vf);
    }
};

OggStream::OggStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::string> bytes, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "empty file";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->bytes = std::move(bytes);
    s->file = {s->bytes->data(), s->bytes->size(), 0};
    const int opened = ov_open_callbacks(&s->file, &s->vf, nullptr, 0, ogg::MemoryCallbacks());
    if (opened < 0) {
        error = ogg::VorbisError(opened);
        return nullptr;
    }
    // Set only after a successful open, so that each early return below also releases the decoder
    // through the destructor.
    s->open = true;
    const vorbis_info* info = ov_info(&s->vf, -1);
    s->channels = info ? info->channels : 0;
    s->rate = info ? info->rate : 0;
    const ogg_int64_t total = ov_pcm_total(&s->vf, -1);
    // These limits also keep the narrowing casts to Uint8 and int below within range.
    if (s->channels <= 0 || s->channels > 8 || s->rate <= 0 || s->rate > 384000 || total < 0) {
        error = "bad stream layout";
        return nullptr;
    }
    const int outChannels = std::min(s->channels, 2);
    s->convert = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(s->channels), static_cast<int>(s->rate),
                                    AUDIO_F32SYS, static_cast<Uint8>(outChannels), AudioClip::kSampleRate);
    if (!s->convert) {
        error = fmt::format("cannot convert: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<OggStream> stream(new OggStream(std::move(s)));
    stream->outChannels_ = outChannels;
    // As many frames as converting the whole file at once gives.
    stream->frames_ = static_cast<std::int64_t>(static_cast<double>(total) * AudioClip::kSampleRate /
                                                static_cast<double>(stream->state_->rate));
    return stream;
}

bool OggStream::ReadTo(std::vector<float>& out, std::int64_t upTo) {
    State& s = *state_;
    auto drain = [&] {
        const int available = SDL_AudioStreamAvailable(s.convert);
        if (available <= 0) return;
        const std::size_t at = out.size();
        // SDL counts in bytes. The buffer grows by what is promised and is then trimmed to what
        // arrived; an error returns -1, which counts as nothing.
        out.resize(at + static_cast<std::size_t>(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(s.convert, out.data() + at, available);
        out.resize(at + static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
    };
    auto framesOut = [&] { return static_cast<std::int64_t>(out.size()) / outChannels_; };
    while (framesOut() < upTo && !s.ended) {
        float** pcm = nullptr;
        int bitstream = 0;
        const long n = ov_read_float(&s.vf, &pcm, 4096, &bitstream);
        if (n == OV_HOLE) continue;  // a gap in the data; the decoder resyncs
        const vorbis_info* link = n > 0 ? ov_info(&s.vf, bitstream) : nullptr;
        // The converter was built for the first layout, so a differing link ends the stream just
        // as a decode error does. An n of 0 is the ordinary end and logs nothing.
        if (n > 0 && (!link || link->channels != s.channels || link->rate != s.rate)) {
            Log::Warning("ogg: a chained stream changes its layout; stopping there");
        } else if (n < 0) {
            Log::Warning("ogg: {} while streaming; keeping what decoded", ogg::VorbisError(static_cast<int>(n)));
        } else if (n > 0) {
            s.scratch.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(s.channels));
            // vorbisfile gives one array per channel while the converter takes interleaved
            // samples. A NaN or infinity becomes 0 here, before it can spread through the
            // resampling filter.
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < s.channels; ++c)
                    s.scratch[static_cast<std::size_t>(i * s.channels + c)] = std::isfinite(pcm[c][i]) ? pcm[c][i] : 0;
            SDL_AudioStreamPut(s.convert, s.scratch.data(), static_cast<int>(s.scratch.size() * sizeof(float)));
            drain();
            continue;
        }
        // Reached only when decoding stops, so the silence goes in once and the loop ends even if
        // fewer than upTo frames came.
        s.ended = true;
        // The converter holds back the frames its filter still needs the future of: a tenth of a
        // second of silence brings them out (the clip is cut at its own length).
        s.scratch.assign(static_cast<std::size_t>(s.rate / 10 + 1) * static_cast<std::size_t>(s.channels), 0.0f);
        SDL_AudioStreamPut(s.convert, s.scratch.data(), static_cast<int>(s.scratch.size() * sizeof(float)));
        SDL_AudioStreamFlush(s.convert);
        drain();
    }
    return !s.ended || SDL_AudioStreamAvailable(s.convert) > 0;
}

}  // namespace eng
