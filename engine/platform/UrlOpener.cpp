/*
 * Checks a web address and hands it to an external opener command as a child process, without
 * waiting for it to finish. The command, the started children and the record of the last opening
 * live in one shared state with no locking. Finished children are collected at the next accepted
 * Open, or all at once by WaitForOpeners, which blocks.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace eng {

namespace {

constexpr std::size_t kMaxLength = 4096;

struct State {
    std::vector<std::string> command{"xdg-open"};
    std::vector<pid_t> running;
    int started = 0;
    std::string lastUrl;
};

State& S() {
    static State s;
    return s;
}

// The prefix must be given in lower case, since only s is folded: 'H' is 0x48, and 0x48 | 0x20 is
// 0x68, 'h'.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] | 0x20) : s[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

void ReapFinished() {
    auto& running = S().running;
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means the child still runs, so it stays listed. ECHILD means there is no
        // such child left to wait for, so its entry goes too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("the address is empty");
    if (url.size() > kMaxLength) return refuse("the address is too long");
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the
        // cast lets UTF-8 text through.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return refuse("the address holds a space or a control character");
    }
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return refuse("only http and https addresses are opened");
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return refuse("the address has no host");
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        Log::Warning("UrlOpener: refused to open '{}': {}", url.substr(0, 200), why);
        return false;
    }
    ReapFinished();
    State& s = S();
    std::vector<std::string> args = s.command;
    args.emplace_back(url);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn. The address is one argument of its own and no shell parses
    // it.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so rc is what gets translated, not errno.
        Log::Error("UrlOpener: cannot start '{}': {}", s.command.front(), std::strerror(rc));
        return false;
    }
    s.running.push_back(pid);
    ++s.started;
    s.lastUrl = std::string(url);
    Log::Info("UrlOpener: opening '{}'", url);
    return true;
}

void UrlOpener::SetOpenerCommand(std::vector<std::string> command) {
    // Keeps at least one non-empty word in the command, which Open relies on for argv[0] and
    // front().
    if (command.empty() || command.front().empty()) command = {"xdg-open"};
    S().command = std::move(command);
}

const std::vector<std::string>& UrlOpener::openerCommand() { return S().command; }

int UrlOpener::WaitForOpeners() {
    auto& running = S().running;
    int waited = 0;
    for (pid_t pid : running) {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; other errors end it, and the child
        // is still counted.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        ++waited;
    }
    running.clear();
    return waited;
}

int UrlOpener::openCount() { return S().started; }

const std::string& UrlOpener::lastUrl() { return S().lastUrl; }

}  // namespace eng
