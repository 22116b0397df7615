/*
 * Gives game code access to the current engine's TimeState. Nothing is cached here: each call goes
 * through Engine::Current(), and most getters narrow the stored doubles to float.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <chrono>

namespace eng {

namespace {
const TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return static_cast<float>(T().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
// From 16384 seconds on, neighbouring floats are about 2 ms apart; timeAsDouble keeps the
// precision.
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::timeScale() { return static_cast<float>(T().timeScale); }
// Negative scales become 0, so -2 stops game time instead of reversing it.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return T().frameCount; }

float Time::realtimeSinceStartup() {
    Engine& e = Engine::Current();
    // On a fixed clock the simulated time stands in for the wall clock, so results do not depend
    // on how fast the machine runs.
    if (e.clock().IsFixed()) return static_cast<float>(e.time().unscaledTime);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<float>(now - e.startRealTime());
}

int Application::targetFrameRate() { return T().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::quitRequested() { return Engine::Current().quitRequested(); }

}  // namespace eng
