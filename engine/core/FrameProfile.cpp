/*
 * Writes frame timings as CSV, one row per frame. BeginFrame zeroes the phase times, EndPhase
 * charges the time since the previous mark to a phase, and EndFrame writes the row, so they must
 * be called in that order. The header and EndFrame must keep the same column order.
 */
#include "engine/core/FrameProfile.h"

#include "engine/core/Log.h"

#include <unistd.h>

namespace eng {

namespace {
// Entry i heads the column holding ms_[i], so the order must follow the Phase values.
constexpr const char* kPhaseNames[FrameProfile::Count] = {"input",   "main_queue",  "update",       "routines",
                                                          "tweens",  "late_update", "end_of_frame", "render",
                                                          "destroy", "scenes"};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

FrameProfile::FrameProfile(const std::string& file) {
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
        Log::Error("The frame profile could not be written to {}", file);
        return;
    }
    std::fputs("frame,clock_ms,level,state", out_);
    for (const char* name : kPhaseNames) std::fprintf(out_, ",%s_ms", name);
    std::fputs(",total_ms,rss_kib\n", out_);
}

FrameProfile::~FrameProfile() {
    if (out_) std::fclose(out_);
}

void FrameProfile::BeginFrame(std::int64_t frame) {
    frame_ = frame;
    frameStart_ = last_ = Clock::now();
    for (double& m : ms_) m = 0;
}

void FrameProfile::EndPhase(Phase phase) {
    const Clock::time_point now = Clock::now();
    // Added, not assigned: a phase ended twice in a frame, after 2 ms and 1 ms, shows 3 ms.
    ms_[phase] += Ms(now - last_);
    last_ = now;
}

void FrameProfile::EndFrame() {
    if (!out_) return;
    // Taken before the label and the write, so their cost stays out of the total.
    const double total = Ms(Clock::now() - frameStart_);
    Label label = label_ ? label_() : Label{};
    for (char& c : label.state) {
        // These characters would break the row into wrong columns or lines.
        if (c == ',' || c == '\n' || c == '"') c = ' ';
    }
    std::fprintf(out_, "%lld,%.1f,%d,%s", static_cast<long long>(frame_), Ms(frameStart_ - opened_), label.level,
                 label.state.c_str());
    for (double m : ms_) std::fprintf(out_, ",%.3f", m);
    std::fprintf(out_, ",%.3f,%ld\n", total, ResidentKiB());
}

long FrameProfile::ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // statm counts pages: 500 resident pages of 4096 bytes are 500 * 4 = 2000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace eng
