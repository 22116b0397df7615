#pragma once

namespace eng {

// Rumbles the first haptic device SDL finds, with strength 0.75 for the given time. With no such
// device (a desktop) it does nothing and says nothing. Main thread only.
class Vibration {
public:
    static constexpr int kMaxMilliseconds = 5000;

    // Durations above kMaxMilliseconds are shortened; zero or negative ones are logged and ignored.
    static void Vibrate(int milliseconds);

    // Accepted requests, whether or not a device rumbled, and the duration of the last one.
    static int callCount();
    static int lastMilliseconds();
    static void ResetCount();
    // Whether a device rumbled on the last request.
    static bool lastRumbled();

    // Closes the device (before SDL_Quit).
    static void Shutdown();
};

}  // namespace eng
