/*
 * Vibrate records each accepted request first and only then asks Device for a haptic device, so
 * the counters also work on machines without one. Device searches once and keeps the outcome in
 * the shared State until Shutdown clears it.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {

namespace {

struct State {
    int calls = 0;
    int lastMs = 0;
    bool rumbled = false;
    bool probed = false;  // looked for a device already
    bool ownsSubsystem = false;
    SDL_Haptic* device = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Sets probed before any SDL call, so a failed start or an empty search is remembered too, and
// later requests get null at once instead of searching again.
SDL_Haptic* Device() {
    State& s = S();
    if (s.probed) return s.device;
    s.probed = true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
        s.ownsSubsystem = true;
    }
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            s.device = h;
        else
            SDL_HapticClose(h);
    }
    if (s.device) Log::Info("Vibration: using haptic device '{}'", SDL_HapticName(SDL_HapticIndex(s.device)));
    return s.device;
}

}  // namespace

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        Log::Warning("Vibration: ignored a vibration of {} ms", milliseconds);
        return;
    }
    State& s = S();
    // A request for 7000 ms plays, and is reported, as 5000.
    const int ms = std::min(milliseconds, kMaxMilliseconds);
    ++s.calls;
    s.lastMs = ms;
    s.rumbled = false;
    if (SDL_Haptic* h = Device()) s.rumbled = SDL_HapticRumblePlay(h, 0.75f, static_cast<Uint32>(ms)) == 0;
}

int Vibration::callCount() { return S().calls; }
int Vibration::lastMilliseconds() { return S().lastMs; }
bool Vibration::lastRumbled() { return S().rumbled; }

void Vibration::ResetCount() {
    S().calls = 0;
    S().lastMs = 0;
    S().rumbled = false;
}

// The subsystem is stopped only if Device started it, and after the device is closed. Clearing
// probed lets a later Vibrate search again.
void Vibration::Shutdown() {
    State& s = S();
    if (s.device) SDL_HapticClose(s.device);
    s.device = nullptr;
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.ownsSubsystem = false;
    s.probed = false;
}

}  // namespace eng
