/*
 * Turns a synth description into mono samples by adding up events, each being one tone at one
 * pitch for a set time. AddLayers and AddTracks build a Score of checked tones and events, Length
 * settles the duration, RenderEvent mixes each event into the buffer, and Render finishes with
 * gain and peak. Values out of range are replaced with a warning instead of failing. Frames runs
 * the same steps up to the length, so its count matches the buffer Render makes.
 */
#include "engine/audio/SynthRenderer.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <numbers>
#include <vector>

namespace eng {

namespace {

using Wave = SynthDescription::Wave;

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kMaxSeconds = 300;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A tone with every value checked, ready to render.
struct Tone {
    Wave wave = Wave::Sine;
    double gain = 1, duty = 0.5;
    double attack = 0, decay = 0, sustain = 1, release = 0;
    // Cutoffs in Hz. A lowpass or highpass of 0 turns that filter off, and a lowpassEnd of 0 keeps
    // the low-pass still.
    double lowpass = 0, lowpassEnd = 0, highpass = 0;
    double vibratoRate = 0, vibratoDepth = 0;
    // The sweep is in semitones. A sweepTime of -1 spreads the slide over the time the note is
    // held, while 0 puts the pitch at its end value from the first sample.
    double sweep = 0, sweepTime = -1;
    bool sweepLinear = false;
    // The transpose is in semitones; noiseRate is how many new random values noise takes per
    // second, 0 meaning one per sample.
    double transpose = 0, noiseRate = 0;
};

// The tone is borrowed from Score::tones, so an event is valid only while its score lives. The
// gate is the time the note is held; the tone's release follows it.
struct Event {
    const Tone* tone;
    double start, gate;  // seconds
    double freq0, freq1;
    double gain;
};

// Range checks with a log line that names the value's place in the description.
class Checker {
public:
    explicit Checker(std::string_view source, bool quiet = false) : source_(source), quiet_(quiet) {}

    void Warn(std::string_view where, std::string_view what) const {
        if (!quiet_) Log::Warning("synth {}: {}: {}", source_, where, what);
    }

    double Range(double v, double lo, double hi, double fallback, const std::string& where) const {
        // Tested first because comparisons with NaN are false, so it would slip through the range
        // test. With a range of 0 to 4 and a fallback of 1, NaN gives 1 but 5 gives 4.
        if (!std::isfinite(v)) {
            Warn(where, fmt::format("not a number, using {}", fallback));
            return fallback;
        }
        if (v < lo || v > hi) {
            const double c = std::clamp(v, lo, hi);
            Warn(where, fmt::format("{} is outside {} to {}, using {}", v, lo, hi, c));
            return c;
        }
        return v;
    }

    Tone Check(const SynthDescription::Tone& in, const std::string& w) const {
        Tone t;
        const int wave = static_cast<int>(in.wave);
        // Relies on Noise being the last Wave: one added after it would be turned into Sine.
        if (wave < 0 || wave > static_cast<int>(Wave::Noise))
            Warn(w + ".wave", fmt::format("no wave {}, using Sine", wave));
        else
            t.wave = in.wave;
        t.gain = Range(in.gain, 0, 4, 1, w + ".gain");
        t.duty = Range(in.duty, 0.01, 0.99, 0.5, w + ".duty");
        t.attack = Range(in.envelope.attack, 0, 60, 0, w + ".envelope.attack");
        t.decay = Range(in.envelope.decay, 0, 60, 0, w + ".envelope.decay");
        t.sustain = Range(in.envelope.sustain, 0, 1, 1, w + ".envelope.sustain");
        t.release = Range(in.envelope.release, 0, 60, 0, w + ".envelope.release");
        t.lowpass = Range(in.lowpass, 0, 24000, 0, w + ".lowpass");
        t.lowpassEnd = Range(in.lowpassEnd, 0, 24000, 0, w + ".lowpassEnd");
        t.highpass = Range(in.highpass, 0, 24000, 0, w + ".highpass");
        t.vibratoRate = Range(in.vibrato.rate, 0, 50, 5, w + ".vibrato.rate");
        t.vibratoDepth = Range(in.vibrato.depth, 0, 12, 0, w + ".vibrato.depth");
        t.sweep = Range(in.sweep, -96, 96, 0, w + ".sweep");
        // Any negative value means the same as -1 and is no mistake, so it skips the range check
        // and its warning.
        t.sweepTime = in.sweepTime < 0 ? -1 : Range(in.sweepTime, 0, 60, 0, w + ".sweepTime");
        t.sweepLinear = in.sweepCurve == SynthDescription::Curve::Linear;
        t.transpose = Range(in.transpose, -96, 96, 0, w + ".transpose");
        t.noiseRate = Range(in.noiseRate, 0, kRate, 0, w + ".noiseRate");
        return t;
    }

    // A note name or a frequency in Hz; `fallback` when neither is given.
    double Pitch(const std::string& note, float hz, double fallback, const std::string& w, const char* noteKey,
                 const char* hzKey) const {
        // The note name wins over the frequency. A name that cannot be read warns and then falls
        // through to the frequency, where 0 counts as not given.
        if (!note.empty()) {
            if (auto f = SynthRenderer::NoteFrequency(note)) return *f;
            Warn(w + "." + noteKey, fmt::format("'{}' is not a note name", note));
        }
        if (hz != 0) return Range(hz, 1, 20000, 440, w + "." + hzKey);
        return fallback;
    }

private:
    // Only a view: the text it names must outlive the checker.
    std::string_view source_;
    bool quiet_ = false;
};

// Level at s seconds into a note held for `gate` seconds; the release eases out.
double Envelope(const Tone& t, double s, double gate) {
    // A zero attack or decay never passes its comparison, so neither division sees 0. With attack
    // 0.1, decay 0.2 and sustain 0.5, the level at 0.2 s is 1 - 0.5 * 0.1 / 0.2 = 0.75.
    auto held = [&](double x) {
        if (x < t.attack) return x / t.attack;
        x -= t.attack;
        if (x < t.decay) return 1 - (1 - t.sustain) * x / t.decay;
        return t.sustain;
    };
    if (s < gate) return held(s);
    // The release starts from the level reached when the gate ends, so a note let go during its
    // attack does not jump. Halfway through, k is 0.5 and a quarter of that level is left.
    const double r = s - gate;
    if (r >= t.release) return 0;
    const double k = 1 - r / t.release;
    return held(gate) * k * k;
}

// Smooths the jump of a square or saw wave over one sample, against aliasing.
double PolyBlep(double phase, double dt) {
    // The correction rises from 0 to 1 in the last step before the wrap and runs from -1 back to 0
    // in the first step after it. Subtracted from a saw, it brings both sides of the jump to 0.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1;
    }
    if (phase > 1 - dt) {
        const double x = (phase - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

std::int64_t Frames(double seconds) { return std::llround(seconds * kRate); }

// Adds one event to whatever the buffer already holds. With wrap set, sound past the end is added
// from the start again, so the tails of a loop ring on into its beginning.
void RenderEvent(const Event& e, std::vector<float>& out, bool wrap, std::uint64_t seed) {
    const Tone& t = *e.tone;
    const double total = e.gate + t.release;
    const std::int64_t count = Frames(total);
    const std::int64_t first = Frames(e.start);
    const auto length = static_cast<std::int64_t>(out.size());
    if (length == 0 || total <= 0) return;
    // A note with a gate of 0 is all release, so its slide takes the whole event instead.
    const double sweepTime = t.sweepTime >= 0 ? t.sweepTime : (e.gate > 0 ? e.gate : total);
    const double lpRatio = t.lowpass > 0 && t.lowpassEnd > 0 ? t.lowpassEnd / t.lowpass : 1;
    // Step of a one-pole filter, the share of the remaining difference taken up per sample: a 1000
    // Hz cutoff at a rate of 48000 gives 1 - exp(-0.131), about 0.123.
    const double hpA = t.highpass > 0 ? 1 - std::exp(-kTwoPi * t.highpass / kRate) : 0;

    // Whatever cannot change over the event is worked out once: a pitch that does not slide (or
    // has finished sliding) and a low-pass that does not move need no pow or exp per sample.
    const double sweepRatio = e.freq1 / e.freq0;
    // The same formulas as in the loop with the progress at 1, so the pitch lands where the slide
    // leads.
    const double settledFreq =
        t.sweepLinear ? e.freq0 + (e.freq1 - e.freq0) * 1.0 : e.freq0 * std::pow(sweepRatio, 1.0);
    const bool pitchFixed = t.sweepLinear ? e.freq1 == e.freq0 : sweepRatio == 1.0;
    const double fixedCutoff = t.lowpass * 1.0;
    const double fixedLpA = 1 - std::exp(-kTwoPi * fixedCutoff / kRate);

    Rng rng(seed);
    // Starting hold at 1 makes the first noise sample draw a random value instead of playing the
    // initial 0.
    double phase = 0, lp = 0, hp = 0, held = 0, hold = 1;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= length) {
            if (!wrap) break;
            // A remainder, not one subtraction, because a long release may go round a short loop
            // several times. In a buffer of 10 samples, position 23 becomes 3.
            at %= length;
        }
        const double s = static_cast<double>(i) / kRate;
        double x = 0;
        if (t.wave == Wave::Noise) {
            // Counts up to the next random value and repeats the current one until then. A
            // noiseRate of 12000 at a rate of 48000 adds 0.25 per sample, so a value lasts about
            // four samples.
            hold += t.noiseRate > 0 ? t.noiseRate / kRate : 1;
            if (hold >= 1) {
                hold -= std::floor(hold);
                held = rng.Value() * 2 - 1;
            }
            x = held;
        } else {
            // Progress of the slide from 0 to 1. Halfway from 440 to 880 Hz, a linear sweep is at
            // 660 Hz and the other kind at about 622 Hz, which is half the musical interval.
            const double p = pitchFixed || sweepTime <= 0 ? 1.0 : std::min(s / sweepTime, 1.0);
            double f = p >= 1.0        ? (pitchFixed ? e.freq0 : settledFreq)
                       : t.sweepLinear ? e.freq0 + (e.freq1 - e.freq0) * p
                                       : e.freq0 * std::pow(sweepRatio, p);
            // The depth is in semitones to either side, so 12 swings an octave up and an octave
            // down.
            if (t.vibratoDepth > 0) f *= std::exp2(t.vibratoDepth * std::sin(kTwoPi * t.vibratoRate * s) / 12);
            // Staying below half a cycle per sample keeps the pitch under half the sample rate and
            // the two smoothing zones of PolyBlep apart.
            const double dt = std::clamp(f / kRate, 0.0, 0.49);
            switch (t.wave) {
                case Wave::Sine: x = std::sin(kTwoPi * phase); break;
                case Wave::Triangle: x = 1 - 4 * std::abs(phase - 0.5); break;
                case Wave::Saw: x = 2 * phase - 1 - PolyBlep(phase, dt); break;
                case Wave::Square: {
                    // Phase measured from the falling edge: with a duty of 0.25 it is 0 when phase
                    // reaches 0.25. The rising edge at phase 0 adds its correction and the falling
                    // edge subtracts one.
                    double other = phase + 1 - t.duty;
                    other -= std::floor(other);
                    x = (phase < t.duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(other, dt);
                    break;
                }
                case Wave::Noise: break;
            }
            // Accumulating the phase, rather than computing it from the time, keeps the wave
            // unbroken while the pitch moves.
            phase += dt;
            phase -= std::floor(phase);
        }
        if (t.lowpass > 0) {
            if (lpRatio == 1) {
                lp += fixedLpA * (x - lp);
            } else {
                // The cutoff moves by equal ratios over the whole event, release included: from
                // 8000 to 500 Hz it passes 2000 Hz halfway.
                const double cutoff = t.lowpass * std::pow(lpRatio, s / total);
                lp += (1 - std::exp(-kTwoPi * cutoff / kRate)) * (x - lp);
            }
            x = lp;
        }
        if (hpA > 0) {
            // The high-pass is the signal minus its own low-passed copy, taken after the low-pass
            // above.
            hp += hpA * (x - hp);
            x -= hp;
        }
        // The envelope comes after the filters, so it also fades whatever they are still ringing
        // with.
        out[static_cast<std::size_t>(at)] += static_cast<float>(x * Envelope(t, s, e.gate) * t.gain * e.gain);
    }
}

// "1", "0.5", "3/4"
std::optional<double> ParseBeats(std::string_view s) {
    auto number = [](std::string_view text) -> std::optional<double> {
        double v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The number must use up the whole text, so "1x" is refused and not read as 1.
        if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    std::optional<double> v;
    if (auto slash = s.find('/'); slash != std::string_view::npos) {
        auto a = number(s.substr(0, slash));
        auto b = number(s.substr(slash + 1));
        // A zero or negative divisor leaves v empty, which the check below turns into a failure.
        if (a && b && *b > 0) v = *a / *b;
    } else {
        v = number(s);
    }
    if (!v || *v <= 0 || *v > 1024) return std::nullopt;
    return v;
}

struct Note {
    std::vector<double> freqs;  // empty for a rest
    double start, beats;
};

// Splits the text at white space and lays the notes end to end, counted in beats. "C4+E4:2 R:1/2
// G4" gives a chord at beat 0, a rest at 2 and a note at 2.5, and sets beats to 3.5.
std::vector<Note> ParseNotes(const Checker& c, std::string_view text, const std::string& where, double& beats) {
    std::vector<Note> notes;
    beats = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == pos) break;
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token == "|") continue;  // a bar line, for reading
        const auto colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        double length = 1;
        if (colon != std::string_view::npos) {
            auto b = ParseBeats(token.substr(colon + 1));
            if (!b) c.Warn(where, fmt::format("'{}': bad length, using 1 beat", token));
            length = b.value_or(1);
        }
        Note note{{}, beats, length};
        // A rest, or a name that cannot be read, still takes up its length, so the notes after it
        // keep their place.
        if (pitch != "R" && pitch != "r" && pitch != "-") {
            std::size_t p = 0;
            for (;;) {
                // Without another plus, the piece runs to the end of the token and the loop stops
                // after it.
                const std::size_t plus = std::min(pitch.find('+', p), pitch.size());
                const std::string_view one = pitch.substr(p, plus - p);
                if (auto f = SynthRenderer::NoteFrequency(one))
                    note.freqs.push_back(*f);
                else
                    c.Warn(where, fmt::format("'{}' is not a note, resting", one));
                if (plus >= pitch.size()) break;
                p = plus + 1;
            }
        }
        notes.push_back(std::move(note));
        beats += length;
    }
    return notes;
}

// Everything to render, checked; events point into the tone store.
struct Score {
    // A deque because growing it at the end leaves earlier tones where they are; a vector could
    // move them and break the pointers held by events and instruments.
    std::deque<Tone> tones;
    std::vector<Event> events;
    double sequenceLength = 0;
};

void AddLayers(const Checker& c, const SynthDescription& sound, Score& score) {
    for (std::size_t i = 0; i < sound.layers.size(); ++i) {
        const SynthDescription::Layer& layer = sound.layers[i];
        const std::string w = fmt::format("layers[{}]", i);
        Tone& tone = score.tones.emplace_back(c.Check(layer.tone, w));
        // The transpose shifts only the starting pitch. An end pitch given outright is used as it
        // stands; otherwise it follows from the start, so a sweep of 12 from 440 Hz ends at 880
        // Hz.
        const double f0 =
            c.Pitch(layer.note, layer.frequency, 440, w, "note", "frequency") * std::exp2(tone.transpose / 12);
        const double f1 =
            c.Pitch(layer.noteEnd, layer.frequencyEnd, f0 * std::exp2(tone.sweep / 12), w, "noteEnd", "frequencyEnd");
        score.events.push_back({&tone, c.Range(layer.start, 0, kMaxSeconds, 0, w + ".start"),
                                c.Range(layer.duration, 0, 60, 0.2, w + ".duration"), f0, f1, 1.0});
    }
}

void AddTracks(const Checker& c, const SynthDescription& sound, Score& score) {
    if (sound.tracks.empty()) return;
    std::map<std::string, std::vector<const Tone*>, std::less<>> instruments;
    for (std::size_t i = 0; i < sound.instruments.size(); ++i) {
        const SynthDescription::Instrument& ins = sound.instruments[i];
        const std::string w = fmt::format("instruments[{}]", i);
        if (ins.name.empty())
            c.Warn(w + ".name", "an instrument needs a name to be played");
        else if (instruments.contains(ins.name))
            c.Warn(w + ".name", fmt::format("'{}' is named twice; the first stays", ins.name));
        if (ins.name.empty() || instruments.contains(ins.name)) continue;
        std::vector<const Tone*>& tones = instruments[ins.name];
        // An instrument's own tone counts only when it has no layers. With layers, every note
        // sounds all of them together.
        if (ins.layers.empty()) tones.push_back(&score.tones.emplace_back(c.Check(ins.tone, w)));
        for (std::size_t k = 0; k < ins.layers.size(); ++k) {
            tones.push_back(&score.tones.emplace_back(c.Check(ins.layers[k], fmt::format("{}.layers[{}]", w, k))));
        }
    }
    // Played by tracks that name no instrument or an unknown one.
    const Tone* plain = &score.tones.emplace_back(c.Check(SynthDescription::Tone{}, "(default)"));

    // Seconds per beat: a tempo of 120 gives 0.5.
    const double beat = 60.0 / c.Range(sound.tempo, 20, 400, 100, "tempo");
    const int passes = static_cast<int>(c.Range(sound.repeat, 1, 64, 1, "repeat"));
    struct Track {
        std::vector<const Tone*> tones;
        std::vector<Note> notes;
        double beats, gain, transpose, gate;
    };
    std::vector<Track> tracks;
    for (std::size_t i = 0; i < sound.tracks.size(); ++i) {
        const SynthDescription::Track& in = sound.tracks[i];
        const std::string w = fmt::format("tracks[{}]", i);
        Track t{{plain},
                {},
                0,
                c.Range(in.gain, 0, 4, 1, w + ".gain"),
                c.Range(in.transpose, -96, 96, 0, w + ".transpose"),
                c.Range(in.gate, 0.05, 1, 0.9, w + ".gate")};
        if (!in.instrument.empty()) {
            auto found = instruments.find(in.instrument);
            if (found == instruments.end())
                c.Warn(w + ".instrument", fmt::format("no instrument '{}', using a sine", in.instrument));
            else
                t.tones = found->second;
        }
        double beats = 0;
        const std::vector<Note> pattern = ParseNotes(c, in.notes, w + ".notes", beats);
        const int times = static_cast<int>(c.Range(in.repeat, 1, 256, 1, w + ".repeat"));
        for (int k = 0; k < times; ++k) {
            for (Note n : pattern) {
                // Each repeat is the same pattern moved on by its full length, trailing rests
                // included.
                n.start += k * beats;
                t.notes.push_back(std::move(n));
            }
        }
        t.beats = beats * times;
        tracks.push_back(std::move(t));
    }

    double passBeats = 0;
    // The longest track sets the length of a pass and shorter ones stay silent until the next.
    // Tracks of 8 and 6 beats at tempo 120 with a repeat of 2 make 8 * 0.5 * 2 = 8 seconds.
    for (const Track& t : tracks) passBeats = std::max(passBeats, t.beats);
    score.sequenceLength = passBeats * beat * passes;
    for (int pass = 0; pass < passes; ++pass) {
        for (const Track& t : tracks) {
            for (const Note& n : t.notes) {
                // One event per pitch and per tone, so a chord of three on an instrument of two
                // layers makes six. A rest has no pitches and makes none.
                for (double f : n.freqs) {
                    for (const Tone* tone : t.tones) {
                        const double f0 = f * std::exp2((t.transpose + tone->transpose) / 12);
                        // The track's gate shortens the held part only: one beat of 0.5 s at a
                        // gate of 0.9 is held for 0.45 s, then the release follows.
                        score.events.push_back({tone, (pass * passBeats + n.start) * beat, n.beats * beat * t.gate, f0,
                                                f0 * std::exp2(tone->sweep / 12), t.gain});
                    }
                }
            }
        }
    }
}

}  // namespace

std::optional<double> SynthRenderer::NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be a sharp or flat, so "bb4" is B flat. The shift may leave
    // the octave: "Cb4" counts as -1 and gives the pitch of B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    const std::string_view rest = name.substr(i);
    int octave = 0;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    if (rest.empty() || ec != std::errc() || p != rest.data() + rest.size() || octave < -1 || octave > 9) {
        return std::nullopt;
    }
    // Semitones are counted so that A4 is 69: 12 * 5 + 9 - 69 is 0 and gives 440 Hz, while C4 is
    // 60 and gives about 261.6 Hz.
    return 440.0 * std::exp2((12 * (octave + 1) + semitone - 69) / 12.0);
}

namespace {

// Seconds of sound the score makes (0 when it makes none).
double Length(const Checker& c, const SynthDescription& sound, const Score& score) {
    double length = 0;
    // A length given in the description wins, with 0 meaning none given. A loop with tracks lasts
    // exactly its passes, as its tails wrap round; anything else lasts until the last release has
    // ended.
    if (sound.length != 0) {
        length = c.Range(sound.length, 0, kMaxSeconds, 0, "length");
    } else if (sound.loop && score.sequenceLength > 0) {
        length = score.sequenceLength;
    } else {
        for (const Event& e : score.events) length = std::max(length, e.start + e.gate + e.tone->release);
    }
    if (length > kMaxSeconds) {
        c.Warn("length", fmt::format("{:.1f} s is too long, cut to {} s", length, kMaxSeconds));
        length = kMaxSeconds;
    }
    // Without events there is nothing to hear, so the result is 0 even when a length was given.
    if (score.events.empty() || length <= 0) {
        c.Warn("(sound)", "describes no sound; it stays silent");
        return 0;
    }
    return length;
}

}  // namespace

std::int64_t SynthRenderer::Frames(const SynthDescription& sound) {
    // Quiet, so that measuring a sound does not log the warnings Render gives for the same
    // description.
    const Checker c("", true);
    Score score;
    AddLayers(c, sound, score);
    AddTracks(c, sound, score);
    return eng::Frames(Length(c, sound, score));
}

PcmBuffer SynthRenderer::Render(const SynthDescription& sound, std::string_view source) {
    PcmBuffer out{{}, 1, AudioClip::kSampleRate};
    const Checker c(source);
    Score score;
    AddLayers(c, sound, score);
    AddTracks(c, sound, score);
    const double length = Length(c, sound, score);
    if (length <= 0) return out;

    out.samples.assign(static_cast<std::size_t>(eng::Frames(length)), 0.0f);
    // Going through 32 unsigned bits first keeps a negative seed from being sign-extended: -1
    // becomes 4294967295.
    const auto seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(sound.seed));
    for (std::size_t i = 0; i < score.events.size(); ++i) {
        // Adding the index gives each event its own seed, so noise events differ from one another
        // while the same description renders the same again.
        RenderEvent(score.events[i], out.samples, sound.loop, seed * 0x9E3779B97F4A7C15ull + i);
    }

    const double gain = c.Range(sound.gain, 0, 4, 1, "gain");
    float peak = 0;
    for (float& s : out.samples) {
        s = static_cast<float>(s * gain);
        peak = std::max(peak, std::abs(s));
    }
    double scale = 1;
    // A peak in the description scales the sound up or down to it: 0.5 for a sound peaking at 2
    // gives a scale of 0.25. Silence keeps a scale of 1, avoiding a division by 0. Without a peak,
    // only a sound above 1 is turned down.
    if (sound.peak != 0) {
        if (peak > 0) scale = c.Range(sound.peak, 0.01, 1, 1, "peak") / peak;
    } else if (peak > 1) {
        scale = 1 / peak;
        c.Warn("gain", fmt::format("the sound peaks at {:.2f}; scaled down to 1", peak));
    }
    if (scale != 1) {
        for (float& s : out.samples) s = static_cast<float>(s * scale);
    }
    return out;
}

// Renders directly, without SynthCache, so each call does the full work. An error in the JSON, the
// type or a field is logged and gives a silent clip.
std::shared_ptr<AudioClip> SynthRenderer::FromJsonText(std::string_view text, std::string_view source,
                                                       std::string name) {
    const std::string file(source);
    ContentErrors errors;
    auto doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        errors.Add(file, "", "not valid JSON");
    } else if (auto type = doc.is_object() ? doc.find("type") : doc.end();
               type == doc.end() || !type->is_string() || type->get<std::string>() != SynthSound::kTypeName) {
        errors.Add(file, "/type", fmt::format("a synth description has \"type\": \"{}\"", SynthSound::kTypeName));
    }
    SynthSound sound;
    // Fields are read only once the type fits, so a wrong type is reported alone, without errors
    // about its fields.
    if (errors.empty()) {
        JsonFieldReader reader(file, errors);
        reader.Read([&](FieldVisitor& v) { sound.Fields(v); }, doc, "", {"type"});
    }
    if (!errors.empty()) {
        errors.LogAll();
        Log::Error("synth {}: not rendered ({}); using a silent clip", file, errors.Count());
        return AudioClip::Silent(std::move(name));
    }
    return std::make_shared<AudioClip>(Render(sound, source), std::move(name));
}

}  // namespace eng
