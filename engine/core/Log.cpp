/*
 * Sends each log line to up to four places: stderr, the log file, a bounded list of recent lines
 * and the live captures. All of them hang off one shared state whose mutex is held for the whole
 * of a write, so lines from different threads don't mix. StartRunFile shifts older files aside
 * before opening the new one through SetFile.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    LogLevel minStderr = LogLevel::Info;
    std::deque<std::string> recent;
    std::vector<Log::Capture*> captures;
};

LogState& State() {
    static LogState* state = new LogState();  // outlives static destructors that may log
    return *state;
}

constexpr std::size_t kRecentLines = 2000;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The echo switch and level threshold apply to stderr alone; the other outputs get lines of
    // every level.
    if (s.echo && level >= s.minStderr) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << line << '\n';
        // Flushed per line so the file is current if the process dies.
        s.file.flush();
    }
    s.recent.emplace_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(line)});
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::StartRunFile(const std::filesystem::path& path, int keep) {
    namespace fs = std::filesystem;
    // For run.log and 2 this gives run.2.log in the same folder.
    auto numbered = [&](int n) {
        fs::path p = path;
        p.replace_filename(fmt::format("{}.{}{}", path.stem().string(), n, path.extension().string()));
        return p;
    };
    std::error_code ec;
    {
        // The file is closed before it is renamed, and the lock ends with this block because
        // SetFile takes the same non-recursive mutex.
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
    }
    for (int n = keep + 1; n <= keep + 20; ++n) fs::remove(numbered(n), ec);  // after a smaller keep
    if (keep <= 0) {
        fs::remove(path, ec);
    } else {
        fs::remove(numbered(keep), ec);
        // Highest number first, so each target name is already free: with keep 3, 2 moves to 3, 1
        // to 2, and then the last run's file becomes 1.
        for (int n = keep - 1; n >= 1; --n) {
            if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
        }
        if (fs::exists(path, ec)) fs::rename(path, numbered(1), ec);
    }
    SetFile(path);
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetMinimumStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minStderr = level;
}

std::vector<std::string> Log::Recent(std::size_t n) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    n = std::min(n, s.recent.size());
    return {s.recent.end() - static_cast<std::ptrdiff_t>(n), s.recent.end()};
}

Log::Capture::Capture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    // Write follows these raw pointers under the same lock, so after this no write can reach the
    // dead capture.
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<std::string> Log::Capture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

bool Log::Capture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool Log::Capture::ContainsPart(std::string_view part) const { return Count(part) > 0; }

// Counts lines, not occurrences: a line holding part twice adds one, and an empty part matches
// every line.
std::size_t Log::Capture::Count(std::string_view part) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const Line& l) { return l.text.find(part) != std::string::npos; }));
}

}  // namespace eng
