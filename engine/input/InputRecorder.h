#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/RecordingHeader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace eng {

// Writes input events with their frame numbers as JSON lines: a header line, then one line per
// event. Each line is flushed as it is written, so a session that crashes keeps its recording.
//   {"type":"header","version":1,"fixedDt":0.016666666666666666,"seed":7,"screen":[540,960]}
//   {"frame":12,"type":"down","x":270,"y":480}
//   {"frame":40,"type":"key-down","key":"Escape"}
class InputRecorder {
public:
    static constexpr int kVersion = 1;

    InputRecorder() = default;
    ~InputRecorder() { Close(); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates or truncates the file and writes the header. False (and a log line) on failure.
    bool Open(const std::filesystem::path& file, const RecordingHeader& header);
    void Write(std::uint64_t frame, const InputEvent& event);
    void Close();

    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }
    std::size_t eventCount() const { return written_; }

private:
    std::ofstream out_;
    std::filesystem::path file_;
    std::size_t written_ = 0;
    bool failed_ = false;
};

}  // namespace eng
