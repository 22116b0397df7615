#pragma once

namespace eng {

// The audio module's types: the AudioSource and AudioListener components, the SynthSound record,
// and the AudioClip loaders (.wav, .ogg, and .json synth descriptions). Call once at start-up
// (again is harmless).
void RegisterAudioTypes();

}  // namespace eng
