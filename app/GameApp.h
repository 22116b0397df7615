#pragma once

#include "app/CommandLine.h"
#include "engine/render/RectInt.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
class FrameProfile;
class PreferenceStore;
class SceneLoader;
}  // namespace eng

// The game program without main(): boots the engine on the content, runs frames and shuts
// down in order. The test harness drives the same object.
class GameApp {
public:
    GameApp(CommandLine options, std::string argv0);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Data folder, log, preferences, engine, content, types and the scene list.
    // False (with a log line) when the game cannot start.
    bool Boot();
    // The first frame asks for the first scene; commands before it see no scene yet.
    void StartFirstScene();
    // One frame, paced to the target frame rate when running on the real clock.
    void Frame();
    // Frames until quit or the --frames count; then the exit dumps. Returns the exit code.
    int Run();

    // Safe from a signal handler: the loop ends after the current frame.
    static void RequestStop();
    static bool StopRequested();

    eng::Engine& engine() { return *engine_; }
    eng::PreferenceStore& prefs() { return *prefs_; }
    const CommandLine& options() const { return options_; }

    bool WriteScreenshot(const std::string& file);

private:
    bool OpenScreen();
    bool PickFirstScene();
    void SyncScreenSize();
    void PumpEvents();
    // The window's place and size when it is neither full screen nor minimised, kept for the
    // next run.
    void NoteWindowPlace();
    void SaveWindowPlace() const;

    CommandLine options_;
    std::string argv0_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PreferenceStore> prefs_;
    std::unique_ptr<eng::SceneLoader> loader_;
    std::unique_ptr<eng::FrameProfile> profile_;
    long framesRun_ = 0;
    bool firstSceneRequested_ = false;
    int firstScene_ = 0;
    std::optional<eng::RectInt> windowPlace_;
};

// Registers every component and record type the content may name.
void RegisterAllTypes();
