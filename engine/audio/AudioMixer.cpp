/*
 * Mixes the registered sources once per engine frame and, with a device open, hands the result to
 * SDL's queue. Get attaches the mixer to the engine's Input phase; from then on Step turns the
 * unscaled clock into a number of sample frames, lets each source add itself into `out_`, clamps
 * the sum and queues it. Sources are held as raw pointers, so they must unregister before they
 * die, and the mixer clears their back pointers when it goes first.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SynthCache.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

// Points stderr at /dev/null until Restore() or the end of the scope.
class QuietStderr {
public:
    // Flushing first sends text already buffered to the real stderr instead of /dev/null.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (null >= 0) close(null);
            Restore();
            return;
        }
        // The descriptor now installed as stderr stays open on its own, so this one is no longer
        // needed.
        close(null);
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    // May run more than once: `saved_` goes back to -1, so the destructor does nothing after an
    // explicit call.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

private:
    int saved_ = -1;
};

constexpr int kRate = AudioClip::kSampleRate;
constexpr std::uint32_t kFrameBytes = AudioMixer::kChannels * sizeof(float);

}  // namespace

AudioMixer::~AudioMixer() {
    // Music rendered ahead for this engine's scenes goes into its data folder before it closes.
    SynthCache::FinishRenderingAhead();
    CloseDevice();
    // The hook captures `this`, so it must not outlive the mixer.
    if (engine_) engine_->RemoveHook(hook_);
    // A source destroyed later checks `mixer_` before unregistering, so it must not find a
    // dangling pointer.
    for (AudioSource* s : sources_) s->mixer_ = nullptr;
}

AudioMixer& AudioMixer::Get() {
    Engine& engine = Engine::Current();
    AudioMixer& mixer = engine.Service<AudioMixer>();
    if (!mixer.engine_) mixer.Attach(engine);
    return mixer;
}

void AudioMixer::Attach(Engine& engine) {
    engine_ = &engine;
    // Starting at the current clock keeps the first Step from mixing all the time that passed
    // before the mixer existed.
    mixedFrames_ = firstFrame_ = std::llround(engine.time().unscaledTime * kRate);
    // First in the frame: sources advance over the step that just passed, before game code
    // of the new frame sees them.
    hook_ = engine.AddHook(FramePhase::Input, [this] { Step(); });
}

// Registering twice has no effect; a duplicate entry would mix the source twice per step and
// advance it at double speed.
void AudioMixer::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioMixer::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioMixer::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener: volume {} is not a number; keeping {}", volume, volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::lastFramePeak() const {
    float peak = 0;
    for (float s : out_) peak = std::max(peak, std::abs(s));
    return peak;
}

void AudioMixer::Step() {
    if (!engine_) return;
    // Rounding the absolute time, not each step, keeps errors from adding up: at 144 frames per
    // second the steps come to 333, 334 and 333 samples, exactly 1000 for three.
    const std::int64_t target = std::llround(engine_->time().unscaledTime * kRate);
    const std::int64_t frames = target - mixedFrames_;
    mixedFrames_ = std::max(target, mixedFrames_);
    // With no time passed `out_` is emptied, so lastFrame() does not repeat the previous mix.
    if (frames <= 0) {
        out_.clear();
        return;
    }
    out_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    // While paused the zeros are still queued and the frame count still grows, but no source
    // moves.
    if (!paused_) {
        const std::uint64_t frame = engine_->time().frameCount;
        for (AudioSource* s : sources_) s->Mix(out_, frames, volume_, frame);
    }
    for (float& s : out_) s = std::clamp(s, -1.0f, 1.0f);
    if (device_) Queue(frames);
}

std::int64_t AudioMixer::queuedFrames() const { return device_ ? SDL_GetQueuedAudioSize(device_) / kFrameBytes : 0; }

// Adds the last `frames` of `out_` to the device queue. An empty queue first gets 1920 frames of
// silence as a cushion against uneven frame times.
void AudioMixer::Queue(std::int64_t frames) {
    std::int64_t queued = queuedFrames();
    if (queued == 0) {
        const std::vector<float> lead(static_cast<std::size_t>(kLeadFrames) * kChannels, 0.0f);
        SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
        queued = kLeadFrames;
    }
    // Running ahead of the device: keep the newest samples that fit.
    const std::int64_t room = std::max<std::int64_t>(kMaxQueuedFrames - queued, 0);
    // The queue holds at most 5760 frames: with 5400 waiting and 800 new, 360 fit, so the oldest
    // 440 are dropped.
    const std::int64_t skip = std::max<std::int64_t>(frames - room, 0);
    dropped_ += skip;
    if (skip == frames) return;
    const float* from = out_.data() + skip * kChannels;
    if (SDL_QueueAudio(device_, from, static_cast<Uint32>((frames - skip) * kFrameBytes)) != 0) {
        Log::Warning("audio: queueing failed: {}", SDL_GetError());
    }
}

bool AudioMixer::OpenDevice() {
    if (device_) return true;
    // The sound libraries SDL probes write their own complaints to stderr on a machine without
    // sound; the one line below says it instead.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.Restore();
        Log::Warning("audio: no audio system ({}); running silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    quiet.Restore();
    if (device_ == 0) {
        Log::Warning("audio: no output device ({}); running silent", SDL_GetError());
        // Balances the SDL_InitSubSystem above, because CloseDevice returns early when there is no
        // device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Log::Info("audio: output on '{}'", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    // SDL opens devices paused; 0 starts playback.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
