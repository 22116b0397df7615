#pragma once

#include "engine/audio/PcmBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AudioClip;
struct SynthDescription;

// The procedural synthesizer: renders a SynthSound to mono PCM at the mixer rate. Oscillators
// (band-limited square and saw), ADSR envelopes, pitch sweeps, one-pole filters and vibrato make
// a tone; layers stack tones in time; tracks play notes on instruments. Noise is seeded, so a
// description always renders to the same samples.
class SynthRenderer {
public:
    // Any thread. `source` names the sound in log lines; odd values are clamped and logged.
    static PcmBuffer Render(const SynthDescription& sound, std::string_view source);
    // Any thread: the frames Render makes of the sound (mono, at the mixer rate), without
    // rendering it or logging.
    static std::int64_t Frames(const SynthDescription& sound);

    // Main thread: reads a SynthSound from JSON text and renders it. Never null: a description
    // with errors is logged (file and JSON path) and gives a silent clip.
    static std::shared_ptr<AudioClip> FromJsonText(std::string_view jsonText, std::string_view source,
                                                   std::string name);

    // "A4" is 440 Hz; sharps "C#5", flats "Eb3", octaves -1 to 9. Nothing for anything else.
    static std::optional<double> NoteFrequency(std::string_view name);
};

}  // namespace eng
