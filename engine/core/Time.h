#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inEndOfFrame = false;
};

// The current engine's clock, read the way game code expects.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static float realtimeSinceStartup();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
};

}  // namespace eng
