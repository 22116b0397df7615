/*
 * Turns a recording's text back into input events and hands them out by frame. Load reads the file
 * and passes the text to Parse, which checks it line by line and leaves entries_ sorted by frame.
 * TakeFrame then walks those entries with the cursor next_, which only moves forward until the
 * next load. The sorted order is what lets the cursor stop at the first entry of a later frame.
 */
#include "engine/input/InputReplayer.h"

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

namespace {

// Fills header from the fields that are present; a missing field keeps its default. On failure,
// header may already hold some values (a good fixedDt before a bad seed), so the caller has to
// reset it.
bool ReadHeader(const nlohmann::json& j, RecordingHeader& header, std::string& why) {
    if (j.contains("version") &&
        (!j["version"].is_number_integer() || j["version"].get<int>() != InputRecorder::kVersion)) {
        why = "unsupported version " + j["version"].dump();
        return false;
    }
    if (j.contains("fixedDt")) {
        // Zero is accepted; negative and non-finite values are not.
        if (!j["fixedDt"].is_number() || !std::isfinite(j["fixedDt"].get<double>()) || j["fixedDt"].get<double>() < 0) {
            why = "fixedDt must be a number of seconds, got " + j["fixedDt"].dump();
            return false;
        }
        header.fixedDt = j["fixedDt"].get<double>();
    }
    if (j.contains("seed")) {
        // The JSON parser marks only non-negative integers as unsigned, so -1 and 7.0 are both
        // refused.
        if (!j["seed"].is_number_unsigned()) {
            why = "seed must be a whole number, got " + j["seed"].dump();
            return false;
        }
        header.seed = j["seed"].get<std::uint64_t>();
    }
    if (j.contains("screen")) {
        const auto& s = j["screen"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer()) {
            why = "screen must be [width, height], got " + s.dump();
            return false;
        }
        header.screenWidth = s[0].get<int>();
        header.screenHeight = s[1].get<int>();
    }
    return true;
}

// Checks one event line. On failure, entry may be partly filled and why holds the reason for the
// log, so the caller must drop the entry.
bool ReadEvent(const nlohmann::json& j, InputReplayer::Entry& entry, std::string& why) {
    if (!j.contains("frame") || !j["frame"].is_number_unsigned()) {
        why = "missing or bad frame number";
        return false;
    }
    entry.frame = j["frame"].get<std::uint64_t>();
    if (!j.contains("type") || !j["type"].is_string()) {
        why = "missing event type";
        return false;
    }
    const auto type = InputEvent::TypeFromName(j["type"].get<std::string>());
    if (!type) {
        why = "unknown event type " + j["type"].dump();
        return false;
    }
    entry.event = {};
    entry.event.type = *type;
    if (!entry.event.isKey()) {
        if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) {
            why = "a pointer or scroll event needs numbers x and y";
            return false;
        }
        const double x = j["x"].get<double>(), y = j["y"].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) {
            why = "x and y must be finite";
            return false;
        }
        entry.event.position = {static_cast<float>(x), static_cast<float>(y)};
    } else {
        // A missing key, a non-string key and an unknown name all end up as nullopt, so one test
        // below covers them, along with the name of KeyCode::None.
        const auto key =
            j.contains("key") && j["key"].is_string() ? KeyCodeFromName(j["key"].get<std::string>()) : std::nullopt;
        if (!key || *key == KeyCode::None) {
            why =
                "a key event needs a known key, got " + (j.contains("key") ? j["key"].dump() : std::string("nothing"));
            return false;
        }
        entry.event.key = *key;
    }
    return true;
}

}  // namespace

bool InputReplayer::Load(const std::filesystem::path& file) {
    auto text = FileUtil::ReadFile(file);
    if (!text) {
        Log::Error("Input replay: cannot read '{}'", file.string());
        // Entries of an earlier load are dropped, so a failed load leaves nothing to replay.
        entries_.clear();
        next_ = 0;
        return false;
    }
    return Parse(*text, file.string());
}

// Resets all replay state first, so one replayer can load several recordings in turn. Bad lines
// cost only themselves, and the result is true even when no line was usable.
bool InputReplayer::Parse(std::string_view text, std::string_view sourceName) {
    entries_.clear();
    next_ = 0;
    header_ = {};
    hasHeader_ = false;
    warnedLate_ = false;

    std::size_t lineNo = 0;
    std::size_t pos = 0;
    bool unordered = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline still counts. For "a\nb" (size 3) the first pass sets pos
        // to 2; the second takes end as 3 and sets pos to 4, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts files saved with CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped silently, but lineNo has already counted them, so logged numbers
        // match the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

        // With exceptions turned off, malformed text yields a discarded value instead of a throw.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        std::string why;
        if (j.is_discarded() || !j.is_object()) {
            Log::Warning("Input replay: {} line {}: not a JSON object; skipped", sourceName, lineNo);
            continue;
        }
        if (j.contains("type") && j["type"] == "header") {
            // A header is taken only before the first accepted event, and only once. Skipped bad
            // lines ahead of it do not matter.
            if (hasHeader_ || !entries_.empty()) {
                Log::Warning("Input replay: {} line {}: a header belongs on the first line; skipped", sourceName,
                             lineNo);
            } else if (!ReadHeader(j, header_, why)) {
                Log::Warning("Input replay: {} line {}: {}; header ignored", sourceName, lineNo, why);
                // Clears whatever ReadHeader stored before it failed. hasHeader_ stays false, so a
                // later valid header can still be used if no event precedes it.
                header_ = {};
            } else {
                hasHeader_ = true;
            }
            continue;
        }
        Entry entry;
        if (!ReadEvent(j, entry, why)) {
            Log::Warning("Input replay: {} line {}: {}; skipped", sourceName, lineNo, why);
            continue;
        }
        // Comparing neighbours is enough to detect disorder: for frames 5, 9, 7 the last one is
        // below 9 and sets the flag.
        if (!entries_.empty() && entry.frame < entries_.back().frame) unordered = true;
        entries_.push_back(entry);
    }
    if (!hasHeader_) Log::Warning("Input replay: {} has no header line", sourceName);
    if (unordered) {
        Log::Warning("Input replay: {} has events out of frame order; they are replayed sorted by frame", sourceName);
        // The sort must be stable, because events of one frame have to keep their file order: a
        // down and an up in frame 12 must not swap.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    }
    return true;
}

std::vector<InputEvent> InputReplayer::TakeFrame(std::uint64_t frame) {
    std::vector<InputEvent> out;
    // With entries at frames 3, 3 and 8, TakeFrame(3) returns two events, TakeFrame(5) none, and
    // TakeFrame(10) the one from frame 8 with the warning. Asking again for an earlier frame
    // returns nothing.
    while (next_ < entries_.size() && entries_[next_].frame <= frame) {
        // warnedLate_ keeps this to one warning per Parse, however many events are late.
        if (entries_[next_].frame < frame && !warnedLate_) {
            warnedLate_ = true;
            Log::Warning("Input replay: events recorded for frame {} arrive at frame {}; the replay started late",
                         entries_[next_].frame, frame);
        }
        out.push_back(entries_[next_].event);
        ++next_;
    }
    return out;
}

}  // namespace eng
