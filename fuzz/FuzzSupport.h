#pragma once

#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// What every fuzz target shares: a quiet log, a scratch folder of its own, and a check that
// stops the run on a broken promise (libFuzzer saves the input that did it).
namespace fuzz {

// The last lines the game logged, to say why a check failed.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\nthe log before it:\n", what, file, line);
    for (const std::string& text : eng::Log::Recent(12)) std::fprintf(stderr, "  %s\n", text.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond)                                    \
    do {                                                    \
        if (!(cond)) fuzz::Fail(#cond, __FILE__, __LINE__); \
    } while (false)

inline void QuietLog() {
    eng::Log::SetEchoToStderr(false);
    eng::Log::SetFile({});
}

// A folder for this process's files, in memory where the machine has /dev/shm; emptied first.
inline const std::filesystem::path& Scratch(std::string_view target) {
    static const std::filesystem::path dir = [&] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("wt-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d, ec);
        std::filesystem::create_directories(d, ec);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(Scratch({}), e);
        });
        return d;
    }();
    return dir;
}

// Every file in the scratch folder removed, the folder kept.
inline void ClearScratch(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
