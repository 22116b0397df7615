#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace eng {

class AudioClip;
class AudioMixer;

// Plays clips. Its state advances with the engine's unscaled clock (sounds go on at time scale
// 0), one frame's step at the start of each frame, so a 1.5 s clip reads isPlaying for exactly
// 1.5 s of engine time. Disabling the source stops it; with _playOnAwake it starts whenever it
// is enabled.
class AudioSource : public Behaviour {
    ENG_TYPE(AudioSource)
public:
    AudioSource() = default;
    ~AudioSource() override;

    void Fields(FieldVisitor& v) override;

    // From the start (or from the point set with SetTime while stopped). Restarts a playing clip.
    void Play();
    // An extra voice that plays the clip once, beside the main clip and other one-shots.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Ends the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0 to 1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback speed, 0.05 to 4
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // The clip or a one-shot is sounding; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && (main_.active || !oneShots_.empty()); }
    // Position in the clip, in seconds of the clip.
    float time() const;
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<void> use;  // keeps a streamed clip's samples while the voice lives
        double position = 0;        // sample frames into the clip
        float volumeScale = 1;
        float lastGain = -1;  // gain at the end of the previous mix; below 0 before the first
        std::uint64_t startFrame = 0;
        bool active = false;
    };

    // Adds `frames` frames of this source into interleaved stereo `out` and advances it.
    void Mix(std::span<float> out, std::int64_t frames, float master, std::uint64_t frame);
    void MixVoice(Voice& v, bool loop, float gain, std::span<float> out, std::int64_t frames, std::uint64_t frame);
    Voice StartVoice(std::shared_ptr<AudioClip> clip, double position, float volumeScale) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace eng
