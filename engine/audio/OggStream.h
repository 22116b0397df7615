#pragma once

#include "engine/audio/SampleSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Decodes an Ogg Vorbis file held in memory a piece at a time, converted to the mixer format
// (float at AudioClip::kSampleRate, one or two channels), so a long voice never needs all of its
// samples at once. Plain data: use it from one thread at a time.
class OggStream final : public SampleSource {
public:
    // Nothing, and the reason in `error`, when the file is not a stream we can play.
    static std::unique_ptr<OggStream> Open(std::shared_ptr<const std::string> bytes, std::string& error);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int channels() const { return outChannels_; }
    // Sample frames of the whole stream at the mixer rate (from the stream's own length).
    std::int64_t frames() const { return frames_; }
    bool ReadTo(std::vector<float>& out, std::int64_t upTo) override;

private:
    struct State;
    explicit OggStream(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    int outChannels_ = 1;
    std::int64_t frames_ = 0;
};

}  // namespace eng
