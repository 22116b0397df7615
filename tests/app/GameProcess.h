#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace apptest {

struct RunResult {
    int status;
    std::string out;
};

// Runs the game program with these flags; its exit status (-1 if it did not exit normally) and
// standard output. Standard error is dropped.
inline RunResult RunGame(const std::string& args) {
    const std::string cmd = std::string(WT_GAME_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    RunResult r{-1, {}};
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace apptest
