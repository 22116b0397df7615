#pragma once

#include "engine/core/MainThread.h"
#include "tests/support/TempFolder.h"

#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace services_test {

// Runs what workers handed to the main thread until pred holds, for at most 10 s of waiting.
inline bool PumpUntil(const std::function<bool()>& pred) {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        eng::MainThread::Drain();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > cap) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A fresh folder, removed afterwards.
using TempDir = wt_test::TempFolder;

// An HTTP server on 127.0.0.1 for one test. Add routes to server(), then Start().
class LoopbackServer {
public:
    explicit LoopbackServer(int port = 0) {
        port_ =
            port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
        if (port_ < 0) ADD_FAILURE() << "cannot listen on 127.0.0.1:" << port;
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// A port nothing listens on (taken and let go at once).
int UnusedPort();

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
bool WriteSelfSignedCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);

// A program run as a child with its standard output readable and its errors discarded; killed
// if it is still running when this goes.
class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) ::close(stdout_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line it prints, waiting at most 10 s.
    std::string FirstLine() {
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) break;
            char buf[256];
            const ssize_t n = ::read(stdout_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        return line.substr(0, line.find('\n'));
    }
    // SIGTERM, then the exit status (-1 when it did not end by itself).
    int Stop() {
        if (pid_ <= 0 || exited_) return -1;
        ::kill(pid_, SIGTERM);
        return Wait();
    }
    int Wait() {
        if (pid_ <= 0 || exited_) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
};

// The local services server (dev-services) as a child process. Its address comes from the line it
// prints once it listens ("listening on http://127.0.0.1:PORT"); port() is -1 when it printed
// none (it refused its arguments, say).
class DevServicesProcess : public ChildProcess {
public:
    DevServicesProcess(const std::string& program, std::vector<std::string> args)
        : ChildProcess(program, std::move(args)), firstLine_(FirstLine()) {
        const std::string prefix = "listening on http://127.0.0.1:";
        if (firstLine_.rfind(prefix, 0) == 0) port_ = std::atoi(firstLine_.c_str() + prefix.size());
    }
    // What it printed first.
    const std::string& ReadyLine() const { return firstLine_; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::string firstLine_;
    int port_ = -1;
};

}  // namespace services_test
