/*
 * Passes each member of a sound description to a FieldVisitor with its text key.
 * SynthDescription::Fields is the root that SynthSound forwards to, and the nested structs list
 * their own members the same way. The strings are the names used in content data, so renaming one
 * breaks descriptions that already use it.
 */
#include "engine/audio/SynthSound.h"

namespace eng {

void SynthDescription::Envelope::Fields(FieldVisitor& v) {
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
}

void SynthDescription::Vibrato::Fields(FieldVisitor& v) {
    v("rate", rate);
    v("depth", depth);
}

void SynthDescription::Tone::Fields(FieldVisitor& v) {
    v("wave", wave);
    v("gain", gain);
    v("duty", duty);
    v("envelope", envelope);
    v("lowpass", lowpass);
    v("lowpassEnd", lowpassEnd);
    v("highpass", highpass);
    v("vibrato", vibrato);
    v("sweep", sweep);
    v("sweepTime", sweepTime);
    v("sweepCurve", sweepCurve);
    v("transpose", transpose);
    v("noiseRate", noiseRate);
}

void SynthDescription::Layer::Fields(FieldVisitor& v) {
    // Called directly, not as v("tone", tone), so the tone's keys sit beside the layer's own:
    // "wave" next to "start". A new key here must not repeat one of Tone's.
    tone.Fields(v);
    v("start", start);
    v("duration", duration);
    v("note", note);
    v("frequency", frequency);
    v("noteEnd", noteEnd);
    v("frequencyEnd", frequencyEnd);
}

void SynthDescription::Instrument::Fields(FieldVisitor& v) {
    v("name", name);
    tone.Fields(v);
    v("layers", layers);
}

void SynthDescription::Track::Fields(FieldVisitor& v) {
    v("instrument", instrument);
    v("notes", notes);
    v("gain", gain);
    v("transpose", transpose);
    v("repeat", repeat);
    v("gate", gate);
}

void SynthDescription::Fields(FieldVisitor& v) {
    v("comment", comment);
    v("gain", gain);
    v("peak", peak);
    v("seed", seed);
    v("loop", loop);
    v("length", length);
    v("layers", layers);
    v("tempo", tempo);
    v("repeat", repeat);
    v("instruments", instruments);
    v("tracks", tracks);
}

}  // namespace eng
