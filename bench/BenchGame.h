#pragma once

// The game booted headless on the fixed clock in a data folder of its own, with a prepared
// profile: what the game's frame benchmarks start from.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct BenchGame {
    wt_test::TempFolder dir;
    std::unique_ptr<GameApp> app;

    // Changes to the command line before the game boots (a frame profile, say).
    using Configure = std::function<void(CommandLine&, const std::filesystem::path& dir)>;

    // `app` stays empty when the game could not start.
    BenchGame(const std::map<std::string, int>& profile, const std::string& tag, const Configure& configure = {})
        : dir("bench-" + tag) {
        {
            eng::PreferenceStore store(dir / "prefs.db");
            for (const auto& [key, value] : profile) store.SetInt(key, value);
        }
        CommandLine cl;
        cl.headless = true;
        cl.dataDir = dir.path().string();
        cl.contentDir = WT_SOURCE_CONTENT_DIR;
        cl.fixedDt = 1.0 / 60.0;
        cl.seed = 1;
        cl.seedGiven = true;
        if (configure) configure(cl, dir.path());
        app = std::make_unique<GameApp>(cl, "wardrobe-tales");
        if (!app->Boot()) {
            app.reset();
            return;
        }
        eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    }
    ~BenchGame() { app.reset(); }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    bool Until(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (pred()) return true;
            app->Frame();
        }
        return pred();
    }
    // Runs `frames` frames and gives the slowest one, in milliseconds.
    double SlowestFrame(int frames) {
        using Clock = std::chrono::steady_clock;
        double worst = 0;
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            app->Frame();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return worst;
    }
};
