#pragma once

#include "engine/core/MainThread.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wt-services-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An HTTP server on 127.0.0.1 for one test. Add routes to server(), then Start().
class LoopbackServer {
public:
    explicit LoopbackServer(int port = 0) {
        port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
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

}  // namespace services_test
