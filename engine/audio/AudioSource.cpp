/*
 * Plays one main clip and any number of one-shots, each as a Voice with its own position and gain.
 * Play and PlayOneShot create voices through StartVoice, and the mixer then calls Mix once per
 * step, which has MixVoice add samples to the shared stereo buffer and move each voice on. A voice
 * that reaches its end is reset, which lets go of its clip and its hold on streamed samples.
 * Enabling registers the source with the mixer; disabling stops it and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The lower limit is above zero, so a playing voice always moves forward and a clip that does not
// loop comes to an end.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

std::uint64_t CurrentFrame() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().frameCount : 0;
}

}  // namespace

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Unregister(this);
}

// Loaded values go straight into the members, past the setters' checks; Awake applies those
// afterwards.
void AudioSource::Fields(FieldVisitor& v) {
    v("_clip", clip_);
    v("_volume", volume_);
    v("_loop", loop_);
    v("_playOnAwake", playOnAwake_);
    v("_pitch", pitch_);
}

void AudioSource::Awake() {
    // Content values go through the same checks as code.
    const float volume = volume_, pitch = pitch_;
    // SetVolume keeps the current value when given NaN or infinity, so the member must hold a good
    // one before the loaded value is tried.
    volume_ = 1;
    pitch_ = 1;
    SetVolume(volume);
    SetPitch(pitch);
}

void AudioSource::OnEnable() {
    mixer_ = &AudioMixer::Get();
    // Registration comes before Play, so a clip started here is already part of the next mix.
    mixer_->Register(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (mixer_) mixer_->Unregister(this);
    mixer_ = nullptr;
}

AudioSource::Voice AudioSource::StartVoice(std::shared_ptr<AudioClip> clip, double position, float volumeScale) const {
    Voice v;
    v.clip = std::move(clip);
    // Taken for the life of the voice, so samples decoded for one step are still there at the
    // next.
    v.use = AudioClip::Use(v.clip);
    v.position = position;
    v.volumeScale = volumeScale;
    // Lets MixVoice skip the step of the frame in which the voice was started.
    v.startFrame = CurrentFrame();
    v.active = true;
    return v;
}

void AudioSource::Play() {
    const std::string& owner = gameObject() ? gameObject()->name() : name();
    if (!clip_) {
        Log::Warning("AudioSource on '{}': Play with no clip", owner);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': cannot play while disabled or inactive", owner);
        return;
    }
    // An active voice restarts from 0. An inactive one starts at its stored position, which is 0
    // after Stop or a natural end unless SetTime moved it.
    const double from = main_.active ? 0.0 : main_.position;
    main_ = StartVoice(clip_, from, 1.0f);
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    const std::string& owner = gameObject() ? gameObject()->name() : name();
    if (!clip) {
        Log::Warning("AudioSource on '{}': PlayOneShot with no clip", owner);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': cannot play while disabled or inactive", owner);
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        Log::Warning("AudioSource on '{}': one-shot volume {} is not a volume, using 1", owner, volumeScale);
        volumeScale = 1;
    }
    // Leaves `paused_` alone, so a one-shot added to a paused source waits for UnPause or Play.
    oneShots_.push_back(StartVoice(std::move(clip), 0.0, volumeScale));
}

void AudioSource::Stop() {
    // Resets the position as well, so the next Play begins at the start.
    main_ = Voice{};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Drops the main voice with its position; one-shots play on, as each holds its own clip.
    main_ = Voice{};
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource: volume {} is not a number; keeping {}", volume, volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    // Out-of-range values are clamped, so 5 becomes 4; NaN and infinity become 1.
    if (!std::isfinite(pitch) || pitch < kMinPitch || pitch > kMaxPitch) {
        const float fixed = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
        Log::Warning("AudioSource: pitch {} is outside {} to {}; using {}", pitch, kMinPitch, kMaxPitch, fixed);
        pitch = fixed;
    }
    pitch_ = pitch;
}

bool AudioSource::isPlaying() const { return !paused_ && (main_.active || !oneShots_.empty()); }

float AudioSource::time() const { return static_cast<float>(main_.position / AudioClip::kSampleRate); }

void AudioSource::SetTime(float seconds) {
    // The voice's own clip sets the range if there is one, then the assigned clip; with neither, 0
    // is the one time accepted.
    const double length = main_.clip ? main_.clip->length() : clip_ ? clip_->length() : 0.0;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > length) {
        const float fixed = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, static_cast<float>(length)) : 0.0f;
        Log::Warning("AudioSource: time {} is outside the clip (0 to {:.3f} s); using {}", seconds, length, fixed);
        seconds = fixed;
    }
    // Positions count sample frames, so 1.5 s is 72000. This moves a playing voice at once and
    // sets the starting point of a stopped one.
    main_.position = static_cast<double>(seconds) * AudioClip::kSampleRate;
}

// The loop setting applies to the main voice alone; one-shots run once. Finished ones are erased
// after the pass, since erasing during it would upset the iteration.
void AudioSource::Mix(std::span<float> out, std::int64_t frames, float master, std::uint64_t frame) {
    if (paused_) return;
    MixVoice(main_, loop_, volume_ * master, out, frames, frame);
    for (Voice& v : oneShots_) MixVoice(v, false, volume_ * v.volumeScale * master, out, frames, frame);
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

void AudioSource::MixVoice(Voice& v, bool loop, float gain, std::span<float> out, std::int64_t frames,
                           std::uint64_t frame) {
    // A voice started during this frame begins with the next frame's step.
    if (!v.active || v.startFrame == frame || frames <= 0) return;
    const AudioClip& clip = *v.clip;
    const auto length = static_cast<double>(clip.samples());
    // An empty clip ends at once; wrapping by a length of 0 would make the position NaN.
    if (clip.samples() == 0) {
        v = Voice{};
        return;
    }
    // Clip frames advanced per output frame: at 1.5, a step of 800 output frames covers 1200
    // frames of the clip.
    const double step = pitch_;
    // Samples still being made elsewhere (music rendered ahead): the voice keeps its time,
    // silent, until they are there.
    const bool ready = clip.ReadyToDecode();
    // A streamed clip decodes what this step reads (a loop may wrap to anywhere: all of it).
    if (ready)
        clip.DecodeTo(loop ? clip.samples()
                           : static_cast<std::int64_t>(std::ceil(v.position + step * static_cast<double>(frames))) + 2);
    // Taken after DecodeTo because the span views the clip's own sample vector, which decoding can
    // change.
    const std::span<const float> data = clip.decoded();
    const int channels = clip.channels();
    // Gain moves across the step instead of jumping, so volume changes do not click.
    const float from = v.lastGain < 0 ? gain : v.lastGain;
    // Going from 0.2 to 1.0 over 800 frames adds 0.001 per frame, and the last frame lands on the
    // new gain. A new voice has no earlier gain and starts at full level without a ramp.
    const float slope = (gain - from) / static_cast<float>(frames);
    const bool whole = step == 1.0;

    double pos = v.position;
    bool finished = false;
    for (std::int64_t i = 0; i < frames; ++i) {
        // Checked before reading, so the index below stays inside the clip. The wrap keeps the
        // fraction: position 1000.5 in a clip of 1000 frames goes on at 0.5.
        if (pos >= length) {
            if (!loop) {
                finished = true;
                break;
            }
            pos = std::fmod(pos, length);
        }
        if (!ready) {
            pos += step;
            continue;
        }
        const auto at = static_cast<std::int64_t>(pos);
        const auto base = static_cast<std::size_t>(at) * static_cast<std::size_t>(channels);
        float l = data[base];
        float r = channels == 2 ? data[base + 1] : l;
        if (!whole) {
            // Blends linearly between neighbouring frames: at position 10.25, values 0.4 and 0.8
            // give 0.5.
            const auto t = static_cast<float>(pos - static_cast<double>(at));
            std::int64_t next = at + 1;
            // The last frame has no successor: a loop blends into frame 0, otherwise the frame
            // blends with itself.
            if (next >= clip.samples()) next = loop ? 0 : at;
            const auto nb = static_cast<std::size_t>(next) * static_cast<std::size_t>(channels);
            const float nl = data[nb];
            const float nr = channels == 2 ? data[nb + 1] : nl;
            l += (nl - l) * t;
            r += (nr - r) * t;
        }
        const float g = from + slope * static_cast<float>(i + 1);
        // Adds instead of assigning, because other voices and sources share this buffer.
        out[2 * static_cast<std::size_t>(i)] += l * g;
        out[2 * static_cast<std::size_t>(i) + 1] += r * g;
        pos += step;
    }
    // Ends a voice that lands exactly on its last frame in this step, not the next: 72000 frames
    // in steps of 800 stop being active after the 90th.
    if (pos >= length) {
        if (loop)
            pos = std::fmod(pos, length);
        else
            finished = true;
    }
    if (finished) {
        v = Voice{};
        return;
    }
    // Saved for the next step, which continues from this position and ramps from this gain.
    v.position = pos;
    v.lastGain = gain;
}

}  // namespace eng
