#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/FieldVisitor.h"

#include <string>
#include <vector>

namespace eng {

// A sound described as data, for the synthesizer (SynthRenderer). Effects stack layers (tones at
// given times); music plays tracks of notes on instruments at a tempo. docs/audio.md describes
// every field. Values outside their range are clamped, with a log line, when the sound is
// rendered. Plain data, so loading threads may read and render one (a SynthSound, an engine
// object, is made on the main thread only).
struct SynthDescription {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };
    enum class Curve { Exponential, Linear };

    struct Envelope {
        float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.08f;  // seconds, level 0-1
        void Fields(FieldVisitor& v);
    };

    struct Vibrato {
        float rate = 5;   // Hz
        float depth = 0;  // semitones
        void Fields(FieldVisitor& v);
    };

    // How one voice sounds.
    struct Tone {
        Wave wave = Wave::Sine;
        float gain = 1;
        float duty = 0.5f;  // square waves
        Envelope envelope;
        float lowpass = 0;     // one-pole cutoff in Hz, 0 = off
        float lowpassEnd = 0;  // the cutoff slides to this over the sound, 0 = stays
        float highpass = 0;
        Vibrato vibrato;
        float sweep = 0;       // semitones of pitch slide
        float sweepTime = -1;  // seconds of the slide; below 0 = the note's held length
        Curve sweepCurve = Curve::Exponential;
        float transpose = 0;  // semitones
        float noiseRate = 0;  // Hz a noise value is held; 0 = white noise
        void Fields(FieldVisitor& v);
    };

    // A tone at a fixed time: the parts of an effect.
    struct Layer {
        Tone tone;
        float start = 0;        // seconds
        float duration = 0.2f;  // seconds held, before the release
        std::string note;       // "C5"; or
        float frequency = 0;    // Hz; neither given: 440
        std::string noteEnd;    // pitch slide target; or
        float frequencyEnd = 0;
        void Fields(FieldVisitor& v);
    };

    // A named sound for tracks: its own tone, or several stacked (layers, each transposed).
    struct Instrument {
        std::string name;
        Tone tone;
        std::vector<Tone> layers;
        void Fields(FieldVisitor& v);
    };

    // Notes in beats: "C5:1 E5:1/2 R:1/2 | C4+E4+G4:2" (R rests, + makes a chord, | marks a bar and
    // is skipped, a length left out is 1).
    struct Track {
        std::string instrument;  // a name from instruments; empty = a plain sine
        std::string notes;
        float gain = 1;
        float transpose = 0;
        int repeat = 1;     // the pattern, within one pass
        float gate = 0.9f;  // share of each note held before its release
        void Fields(FieldVisitor& v);
    };

    std::string comment;
    float gain = 1;
    float peak = 0;     // scale so the loudest sample is this; 0 = leave the level
    int seed = 1;       // noise
    bool loop = false;  // sound past the end wraps to the start, for seamless loops
    float length = 0;   // seconds; 0 = the end of the last note (loops: of the sequence)
    std::vector<Layer> layers;
    float tempo = 100;  // beats per minute
    int repeat = 1;     // passes of the whole sequence
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;

    void Fields(FieldVisitor& v);
};

// The description as a content record: {"type": "SynthSound", ...}.
class SynthSound : public DataRecord, public SynthDescription {
    ENG_RECORD(SynthSound)
public:
    void Fields(FieldVisitor& v) override { SynthDescription::Fields(v); }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::SynthDescription::Wave, "Sine", "Triangle", "Square", "Saw", "Noise");
ENG_ENUM_NAMES(eng::SynthDescription::Curve, "Exponential", "Linear");
