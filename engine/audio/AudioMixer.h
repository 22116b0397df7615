#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class AudioSource;
class Engine;

// The engine's audio service. At the start of every frame it mixes exactly the samples of that
// frame's unscaled time step from every playing source; with an open device it queues them
// (SDL_QueueAudio, no audio thread of ours), without one the same mix runs silent. The last
// frame's mix stays readable, so tests can hear what played.
class AudioMixer {
public:
    static constexpr int kChannels = 2;
    // Silence queued ahead when the device runs dry, and the most the queue may hold: together
    // they bound the latency to about a tenth of a second.
    static constexpr std::int64_t kLeadFrames = AudioClip::kSampleRate * 40 / 1000;
    static constexpr std::int64_t kMaxQueuedFrames = AudioClip::kSampleRate * 120 / 1000;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The current engine's mixer, hooked into its frame on first use.
    static AudioMixer& Get();

    // Opens the default output device. False (logged) when there is none; the game then runs
    // silent, exactly as with a device.
    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_ != 0; }

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Interleaved stereo of the last frame's step, after the master volume, in [-1, 1].
    std::span<const float> lastFrame() const { return out_; }
    float lastFramePeak() const;
    // Sample frames mixed since the mixer started, and frames dropped because the device queue
    // was full (the game running ahead of real time).
    std::int64_t mixedFrames() const { return mixedFrames_ - firstFrame_; }
    std::int64_t droppedFrames() const { return dropped_; }
    // Frames waiting in the device queue; 0 without a device.
    std::int64_t queuedFrames() const;
    std::size_t sourceCount() const { return sources_.size(); }

    // One frame's mix; the frame hook calls it.
    void Step();

private:
    friend class AudioSource;
    void Attach(Engine& engine);
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Queue(std::int64_t frames);

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<float> out_;
    std::int64_t mixedFrames_ = 0;
    std::int64_t firstFrame_ = 0;
    std::int64_t dropped_ = 0;
    float volume_ = 1;
    bool paused_ = false;
    std::uint32_t device_ = 0;
};

}  // namespace eng
