#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/RecordingHeader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace eng {

// Plays back a file written by InputRecorder: each event is handed out for the frame it was
// recorded in. Lines that cannot be read are logged and skipped.
class InputReplayer {
public:
    struct Entry {
        std::uint64_t frame = 0;
        InputEvent event;
        bool operator==(const Entry&) const = default;
    };

    // False (and a log line) when the file cannot be read; a file with bad lines still loads.
    bool Load(const std::filesystem::path& file);
    // The same from text; sourceName names it in log lines.
    bool Parse(std::string_view text, std::string_view sourceName);

    // The events of this frame, in recorded order. Events of earlier frames that were never
    // taken (the replay started late) come first, with a warning.
    std::vector<InputEvent> TakeFrame(std::uint64_t frame);

    const RecordingHeader& header() const { return header_; }
    bool hasHeader() const { return hasHeader_; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t remaining() const { return entries_.size() - next_; }
    bool finished() const { return next_ >= entries_.size(); }
    // The frame of the last event; 0 for an empty recording.
    std::uint64_t lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }

private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    RecordingHeader header_;
    bool hasHeader_ = false;
    bool warnedLate_ = false;
};

}  // namespace eng
