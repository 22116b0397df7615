/*
 * Turns a line of text into a mono clip with espeak-ng and keeps the result as a WAV file for the
 * next request. Both entry points normalize language and settings into a Job for CachedOrSpoken,
 * which decodes the cached file or calls Render and encodes its output. Synthesize does this on
 * the calling thread; SynthesizeAsync queues the job for one worker, which posts the finished clip
 * to the main thread. espeak-ng keeps global state, so a mutex in the single Backend serializes
 * its use.
 */
#include "engine/audio/VoiceSynth.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCodec.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Part of every cache key. Change it when Render's output changes for the same input, or lines
// already cached keep their old sound.
constexpr std::string_view kCacheVersion = "voice-1";

// One line to speak. An empty cache path, as blank text gets, means no file is read or written;
// with an empty done the worker makes no clip.
struct Job {
    std::string text, language;
    VoiceSynth::Settings settings;
    fs::path cache;
    VoiceSynth::Done done;
};

// espeak-ng's state and the worker for asynchronous lines, torn down together at exit.
class Backend {
public:
    static Backend& Get() {
        static Backend backend;
        return backend;
    }

    // The order matters: the worker is stopped and joined with neither mutex held, because it
    // needs queueMutex_ to see stopping_ and espeakMutex_ to finish a line in progress. Only then
    // is espeak-ng shut down, and only if it had started.
    ~Backend() {
        {
            std::lock_guard lock(queueMutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
        std::lock_guard lock(espeakMutex_);
        if (rate_ > 0) espeak_Terminate();
    }

    std::mutex& espeakMutex() { return espeakMutex_; }

    // espeak's sample rate, or 0 when it cannot start. Call with espeakMutex held.
    int EnsureInitialized(std::string& error) {
        // Starting is tried once. A failure is remembered, so each later call returns 0 with the
        // same message instead of trying again.
        if (!tried_) {
            tried_ = true;
            rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            if (rate_ <= 0) {
                rate_ = 0;
                initError_ = "espeak-ng could not start (is espeak-ng-data installed?)";
            } else {
                espeak_SetSynthCallback(&Backend::OnSamples);
            }
        }
        if (rate_ == 0) error = initError_;
        return rate_;
    }

    void Enqueue(Job job) {
        {
            std::lock_guard lock(queueMutex_);
            jobs_.push_back(std::move(job));
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    static int OnSamples(short* wav, int count, espeak_EVENT* events) {
        // The sound arrives in chunks. user_data is the vector Render gave to espeak_Synth, and
        // returning 0 lets the synthesis go on.
        if (wav && count > 0 && events && events->user_data) {
            auto* out = static_cast<std::vector<short>*>(events->user_data);
            out->insert(out->end(), wav, wav + count);
        }
        return 0;
    }

    void Run();

    std::mutex espeakMutex_;
    bool tried_ = false;
    int rate_ = 0;
    std::string initError_;

    std::mutex queueMutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::thread worker_;
    bool stopping_ = false;
};

VoiceSynth::Settings Checked(const VoiceSynth::Settings& in) {
    VoiceSynth::Settings s = in;
    s.rate = std::clamp(s.rate, 80, 450);
    s.pitch = std::clamp(s.pitch, 0, 100);
    s.range = std::clamp(s.range, 0, 100);
    // Tested before the clamp because std::clamp passes NaN through. Infinity also becomes 0.5,
    // not 1.
    s.peak = std::isfinite(s.peak) ? std::clamp(s.peak, 0.05f, 1.0f) : 0.5f;
    // The variant is joined to the voice name, so it may hold only letters, digits, '_' and '-'.
    // One other character drops all of it, leaving the language's plain voice.
    const bool plainVariant = std::all_of(s.variant.begin(), s.variant.end(),
                                          [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
    if (!plainVariant) s.variant.clear();
    if (!(s == in)) {
        Log::Warning(
            "voice: settings out of range (rate {}, pitch {}, range {}, peak {}, variant '{}'); using rate {}, "
            "pitch {}, range {}, peak {}, variant '{}'",
            in.rate, in.pitch, in.range, in.peak, in.variant, s.rate, s.pitch, s.range, s.peak, s.variant);
    }
    return s;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The line as 16-bit mono WAV bytes at espeak's rate: what the cache holds.
std::optional<std::string> SpeakToWav(std::string_view text, std::string_view language,
                                      const VoiceSynth::Settings& settings, std::string& error) {
    auto pcm = VoiceSynth::Render(text, language, settings, error);
    if (!pcm) return std::nullopt;
    return AudioCodec::EncodeWav(*pcm);
}

// The cached file's sound, or a fresh one written to the cache. Any thread.
std::optional<PcmBuffer> CachedOrSpoken(const Job& job, std::string& error) {
    if (!job.cache.empty()) {
        if (auto bytes = FileUtil::ReadFile(job.cache)) {
            std::string why;
            if (auto pcm = AudioCodec::DecodeWav(*bytes, why)) return pcm;
            Log::Warning("voice: cached {} is unreadable ({}); speaking the line again", job.cache.string(), why);
        }
    }
    auto wav = SpeakToWav(job.text, job.language, job.settings, error);
    if (!wav) return std::nullopt;
    if (!job.cache.empty()) FileUtil::WriteFileAtomic(job.cache, *wav);
    // Decoded from the same bytes as the cache, so a cached line sounds exactly like a fresh one.
    return AudioCodec::DecodeWav(*wav, error);
}

std::string ClipName(std::string_view text) {
    // Cuts at 40 bytes, then steps back while the first byte left out is a UTF-8 continuation
    // byte, so no character is split. With a three-byte character at bytes 39 to 41, cut drops to
    // 39 and the name ends before it.
    std::size_t cut = std::min<std::size_t>(text.size(), 40);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("voice: {}", text.substr(0, cut));
}

void Backend::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(queueMutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so at exit the jobs still waiting are dropped and their
            // done is not called.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::string error;
        auto pcm = CachedOrSpoken(job, error);
        if (!pcm) {
            Log::Error("voice: cannot speak '{}' ({}): {}; using a silent clip", job.text, job.language, error);
            pcm = PcmBuffer{{}, 1, AudioClip::kSampleRate};
        }
        // The worker makes only samples; the AudioClip is built in the posted function, on the
        // main thread. The lambda is mutable so that it can move the samples into the clip.
        MainThread::Post([pcm = std::move(*pcm), done = std::move(job.done), name = ClipName(job.text)]() mutable {
            if (done) done(std::make_shared<AudioClip>(std::move(pcm), std::move(name)));
        });
    }
}

}  // namespace

std::string VoiceSynth::VoiceName(std::string_view language) {
    std::string code;
    for (char c : language) {
        if (c == '-' || c == '_') break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code == "en" || code == "vi" || code == "ru" || code == "es") return code;
    Log::Warning("voice: no voice for language '{}', speaking English", language);
    return "en";
}

fs::path VoiceSynth::CachePath(std::string_view text, std::string_view language, const Settings& settings) {
    const Settings s = Checked(settings);
    // Uses the values after Checked and VoiceName, so "en" and "en-US" share a file, as do rates
    // of 60 and 80. The text comes last because it may itself contain line breaks.
    const std::string key = fmt::format("{}\n{}+{}\n{} {} {} {:.3f}\n{}", kCacheVersion, VoiceName(language), s.variant,
                                        s.rate, s.pitch, s.range, s.peak, text);
    return DataFolder::Resolve(fmt::format("voices/{:016x}.wav", Fnv1a(key)));
}

std::optional<PcmBuffer> VoiceSynth::Render(std::string_view text, std::string_view language, const Settings& settings,
                                            std::string& error) {
    if (IsBlank(text)) {
        error = "the line is empty";
        return std::nullopt;
    }
    const Settings s = Checked(settings);
    const std::string voice = VoiceName(language);
    const std::string textCopy(text);
    std::vector<short> samples;

    Backend& backend = Backend::Get();
    int rate = 0;
    {
        // Held from start-up to the end of synthesis, since voice and parameters are global to
        // espeak-ng and another thread could change them between the calls. Scaling runs after the
        // release, on local data.
        std::lock_guard lock(backend.espeakMutex());
        rate = backend.EnsureInitialized(error);
        if (rate == 0) return std::nullopt;
        const std::string full = s.variant.empty() ? voice : voice + "+" + s.variant;
        // A refused variant falls back to the plain voice; it is an error only when that is
        // refused too.
        if (espeak_SetVoiceByName(full.c_str()) != EE_OK && espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
            error = fmt::format("espeak-ng has no voice '{}'", voice);
            return std::nullopt;
        }
        espeak_SetParameter(espeakRATE, s.rate, 0);
        espeak_SetParameter(espeakPITCH, s.pitch, 0);
        espeak_SetParameter(espeakRANGE, s.range, 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        const espeak_ERROR result = espeak_Synth(textCopy.c_str(), textCopy.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, &samples);
        espeak_Synchronize();
        if (result != EE_OK) {
            error = fmt::format("espeak-ng failed ({})", static_cast<int>(result));
            return std::nullopt;
        }
    }

    PcmBuffer out{{}, 1, rate};
    out.samples.resize(samples.size());
    int peak = 0;
    for (short v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Brings the loudest sample to s.peak: with peak 16000 and s.peak 0.5, 16000 becomes 0.5 and
    // -8000 becomes -0.25. A line of pure silence gets gain 0 instead of a division by zero.
    const float gain = peak > 0 ? s.peak / static_cast<float>(peak) : 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) out.samples[i] = static_cast<float>(samples[i]) * gain;
    return out;
}

std::shared_ptr<AudioClip> VoiceSynth::Synthesize(std::string_view text, std::string_view language,
                                                  const Settings& settings) {
    // Checked once here, so the steps below see valid values and log nothing twice.
    Job job{std::string(text), VoiceName(language), Checked(settings), {}, {}};
    if (!IsBlank(text)) job.cache = CachePath(job.text, job.language, job.settings);
    std::string error;
    auto pcm = CachedOrSpoken(job, error);
    if (!pcm) {
        Log::Error("voice: cannot speak '{}' ({}): {}; using a silent clip", text, language, error);
        return AudioClip::Silent(ClipName(text));
    }
    return std::make_shared<AudioClip>(std::move(*pcm), ClipName(text));
}

// Language and settings are checked on the caller's thread, so their warnings appear at the call.
// A line that cannot be spoken still reaches done, as a silent clip.
void VoiceSynth::SynthesizeAsync(std::string text, std::string language, Done done, Settings settings) {
    Job job{std::move(text), VoiceName(language), Checked(settings), {}, std::move(done)};
    if (!IsBlank(job.text)) job.cache = CachePath(job.text, job.language, job.settings);
    Backend::Get().Enqueue(std::move(job));
}

}  // namespace eng
