#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The engine's log: stderr, a log file in the data folder once one is set, a ring of recent
// lines for the test driver, and capture scopes for tests.
class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view line);

    // Opens (appends to) a log file; an empty path closes it.
    static void SetFile(const std::filesystem::path& path);
    // Starts this run's log at `path`, keeping the `keep` runs before it as name.1.ext (the last)
    // to name.<keep>.ext; older ones are removed.
    static void StartRunFile(const std::filesystem::path& path, int keep);
    static void SetEchoToStderr(bool echo);
    static void SetMinimumStderrLevel(LogLevel level);

    // The last n lines (oldest first), as written, without the level prefix.
    static std::vector<std::string> Recent(std::size_t n);

    struct Line {
        LogLevel level;
        std::string text;
    };

    // While alive, collects every line written. Nested captures each get every line.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& lines() const { return lines_; }
        std::vector<std::string> texts() const;
        bool Contains(std::string_view text) const;      // a line equal to text
        bool ContainsPart(std::string_view part) const;  // a line containing part
        std::size_t Count(std::string_view part) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
    };
};

}  // namespace eng
