/*
 * Passes the static master controls to the current engine's mixer; without an engine, reads give
 * full volume and not paused, and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace eng {

float AudioListener::volume() { return Engine::TryCurrent() ? AudioMixer::Get().volume() : 1.0f; }

void AudioListener::SetVolume(float volume) {
    if (Engine::TryCurrent()) AudioMixer::Get().SetVolume(volume);
}

bool AudioListener::pause() { return Engine::TryCurrent() && AudioMixer::Get().paused(); }

void AudioListener::SetPause(bool paused) {
    if (Engine::TryCurrent()) AudioMixer::Get().SetPaused(paused);
}

}  // namespace eng
