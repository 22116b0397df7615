/*
 * Saves input events to a text file, one JSON object per line. Open starts the file with its
 * header, Write appends events, and Close ends the session; a Write with no open file does
 * nothing. The ordered JSON type keeps fields in the order they are set.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace eng {

bool InputRecorder::Open(const std::filesystem::path& file, const RecordingHeader& header) {
    Close();
    std::error_code ec;
    // An error here is not reported by itself; the open below then fails and logs it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps '\n' as a single byte on platforms that would otherwise translate it.
    out_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        Log::Error("Input recording: cannot write '{}'", file.string());
        out_ = std::ofstream();
        return false;
    }
    file_ = file;
    written_ = 0;
    failed_ = false;
    nlohmann::ordered_json line;
    line["type"] = "header";
    line["version"] = kVersion;
    line["fixedDt"] = header.fixedDt;
    line["seed"] = header.seed;
    line["screen"] = {header.screenWidth, header.screenHeight};
    out_ << line.dump() << '\n' << std::flush;
    return true;
}

void InputRecorder::Write(std::uint64_t frame, const InputEvent& event) {
    if (!out_.is_open()) return;
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["type"] = InputEvent::TypeName(event.type);
    if (!event.isKey()) {
        line["x"] = event.position.x;
        line["y"] = event.position.y;
    } else {
        line["key"] = KeyCodeName(event.key);
    }
    out_ << line.dump() << '\n' << std::flush;
    // failed_ limits the log to one error per opened file, since later writes would fail too.
    if (!out_ && !failed_) {
        failed_ = true;
        Log::Error("Input recording: writing '{}' failed; the recording is incomplete", file_.string());
    }
    ++written_;
}

void InputRecorder::Close() {
    if (out_.is_open()) out_.close();
}

}  // namespace eng
