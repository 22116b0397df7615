#pragma once

#include "engine/core/Behaviour.h"

namespace eng {

// Marks where the game listens (the main camera carries one) and holds the master controls,
// which act on the current engine's mixer.
class AudioListener : public Behaviour {
    ENG_TYPE(AudioListener)
public:
    // Master volume, 0 to 1.
    static float volume();
    static void SetVolume(float volume);
    // While paused no source advances and the output is silent.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace eng
