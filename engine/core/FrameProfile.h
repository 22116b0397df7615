#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace eng {

// Writes one CSV row per frame: the frame, the milliseconds since the profile was opened, the
// state and level the game says it is in, the milliseconds of each frame phase and of the whole
// frame, and the process's resident memory. Attached to an
// engine with Engine::SetProfile; costs nothing when no profile is attached.
class FrameProfile {
public:
    enum Phase { Input, MainQueue, Update, Routines, Tweens, LateUpdate, EndOfFrame, Render, Destroy, Scenes, Count };

    // Nothing written (and a log line) when the file cannot be made.
    explicit FrameProfile(const std::string& file);
    ~FrameProfile();
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;

    bool ok() const { return out_ != nullptr; }
    // What the frame showed: the state column and a number the game chooses (its level).
    struct Label {
        std::string state;
        int level = 0;
    };
    // Asked once per frame, after the frame.
    void SetLabelSource(std::function<Label()> source) { label_ = std::move(source); }

    void BeginFrame(std::int64_t frame);
    void EndPhase(Phase phase);
    void EndFrame();

    // Resident memory of this process now, in KiB (0 where it cannot be read).
    static long ResidentKiB();

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* out_ = nullptr;
    std::function<Label()> label_;
    Clock::time_point opened_ = Clock::now();
    std::int64_t frame_ = 0;
    Clock::time_point frameStart_{};
    Clock::time_point last_{};
    double ms_[Count] = {};
};

}  // namespace eng
