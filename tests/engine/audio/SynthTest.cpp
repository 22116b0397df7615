/*
 * Renders small JSON sound descriptions through SynthRenderer and measures the samples instead of
 * comparing them with stored audio. Synth wraps a test's fields into a full description, Window
 * cuts a stretch of time out of the clip, and Peak and Crossings turn that stretch into loudness
 * and pitch. Lengths are checked to the sample, levels and pitches within a tolerance. The last
 * test feeds in faulty descriptions and checks the log beside the clip.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::test {
namespace {

constexpr int kRate = AudioClip::kSampleRate;

// Renders {"type": "SynthSound", <fields>}.
std::shared_ptr<AudioClip> Synth(const std::string& fields, const char* source = "test.json") {
    // The fields are pasted in as text after a comma, so they have to be JSON members without
    // outer braces or a leading comma.
    return SynthRenderer::FromJsonText(R"({"type": "SynthSound", )" + fields + "}", source, "test");
}

// A view into the clip's own samples, so the clip has to outlive it. A window running past the end
// is shortened, but its start must lie within the clip: beyond it the unsigned subtraction would
// wrap.
std::span<const float> Window(const AudioClip& clip, double from, double seconds) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    return clip.data().subspan(first, std::min(count, clip.data().size() - first));
}

// A plain tone: no attack, full sustain, no release.
constexpr const char* kFlat = R"("envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0})";

// Pitches follow equal temperament around A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12)
// = 261.6256. Octaves run from -1 to 9, and a name without one is refused rather than given a
// default.
TEST(SynthTest, NoteNames) {
    struct Case {
        const char* name;
        double hz;  // 0: not a note
    };
    const Case cases[] = {{"A4", 440},       {"a4", 440},        {"C4", 261.6256}, {"C#5", 554.3653},
                          {"Eb3", 155.5635}, {"B9", 15804.2656}, {"C-1", 8.1758},  {"Bb-1", 14.5676},
                          {"H4", 0},         {"C", 0},           {"C10", 0},       {"A4x", 0},
                          {"", 0},           {"#4", 0},          {"Cb", 0},        {"A-2", 0}};
    for (const Case& c : cases) {
        auto f = SynthRenderer::NoteFrequency(c.name);
        if (c.hz == 0) {
            EXPECT_FALSE(f) << c.name;
        } else {
            ASSERT_TRUE(f) << c.name;
            EXPECT_NEAR(*f, c.hz, 1e-3) << c.name;
        }
    }
}

TEST(SynthTest, RendersALayeredEffectDeterministically) {
    const std::string pop = R"("layers": [
        {"wave": "Sine", "note": "A4", "noteEnd": "A5", "duration": 0.1,
         "envelope": {"attack": 0.005, "decay": 0.02, "sustain": 0.5, "release": 0.05}},
        {"wave": "Noise", "start": 0.02, "duration": 0.03, "gain": 0.3, "lowpass": 4000,
         "envelope": {"attack": 0.001, "decay": 0.01, "sustain": 0.5, "release": 0.2}}])";
    Log::Capture log;
    auto a = Synth(pop + R"(, "seed": 3)");
    // The longer layer decides: the noise ends at 0.02 + 0.03 + 0.2 s.
    EXPECT_EQ(a->samples(), std::llround(0.25 * kRate));
    EXPECT_EQ(a->channels(), 1);
    EXPECT_GT(Peak(Window(*a, 0, 0.1)), 0.3f);
    // The sine layer ends at 0.1 + 0.05 = 0.15 s, so what sounds from 0.2 s on can come only from
    // the noise release.
    EXPECT_GT(Peak(Window(*a, 0.2, 0.03)), 0.0f) << "the noise tail is there";
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();

    auto b = Synth(pop + R"(, "seed": 3)");
    auto other = Synth(pop + R"(, "seed": 4)");
    EXPECT_TRUE(std::equal(a->data().begin(), a->data().end(), b->data().begin(), b->data().end()));
    EXPECT_FALSE(std::equal(a->data().begin(), a->data().end(), other->data().begin(), other->data().end()));
}

TEST(SynthTest, PitchEnvelopeAndFilters) {
    // One second of A4: 880 sign changes.
    auto a4 = Synth(R"("layers": [{"note": "A4", "duration": 1, )" + std::string(kFlat) + "}]");
    EXPECT_NEAR(Crossings(a4->data()), 880, 2);
    EXPECT_NEAR(Peak(a4->data()), 1.0f, 1e-3f);

    // An exponential sweep 220 -> 880 Hz: about 236 Hz over its first tenth, 822 Hz over its last.
    auto sweep =
        Synth(R"("layers": [{"frequency": 220, "frequencyEnd": 880, "duration": 1, )" + std::string(kFlat) + "}]");
    EXPECT_NEAR(Crossings(Window(*sweep, 0, 0.1)), 47, 3);
    // With f(t) = 220 * 4^t the last tenth holds 220 * (4 - 4^0.9) / ln 4 = 82 cycles, so 164
    // crossings. A straight-line sweep would average 847 Hz there and give about 169, outside the
    // tolerance.
    EXPECT_NEAR(Crossings(Window(*sweep, 0.9, 0.1)), 164, 3);
    // The same sweep in semitones, on a note.
    auto semis = Synth(R"("layers": [{"note": "A3", "sweep": 24, "duration": 1, )" + std::string(kFlat) + "}]");
    EXPECT_NEAR(Crossings(Window(*semis, 0.9, 0.1)), 164, 3);

    // Attack 0.1 -> decay 0.1 to 0.5 -> held to 0.5 s -> release 0.2 s.
    auto env = Synth(R"("layers": [{"frequency": 1000, "duration": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}])");
    EXPECT_EQ(env->samples(), std::llround(0.7 * kRate));
    // Halfway up the 0.1 s attack the level is 0.5. At 1000 Hz the 2 ms window holds two cycles,
    // enough for the peak to touch the envelope.
    EXPECT_NEAR(Peak(Window(*env, 0.049, 0.002)), 0.5f, 0.02f);
    EXPECT_NEAR(Peak(Window(*env, 0.099, 0.002)), 1.0f, 0.02f);
    EXPECT_NEAR(Peak(Window(*env, 0.3, 0.01)), 0.5f, 0.01f);
    // A straight-line release would still stand near 0.025 at 0.69 s, so this limit needs one that
    // falls faster.
    EXPECT_LT(Peak(Window(*env, 0.69, 0.01)), 0.01f);

    // A low-pass smooths noise; a high-pass takes a low tone away.
    auto roughness = [](const AudioClip& c) {
        double sum = 0;
        for (std::size_t i = 1; i < c.data().size(); ++i) sum += std::abs(c.data()[i] - c.data()[i - 1]);
        return sum / static_cast<double>(c.data().size());
    };
    auto raw = Synth(R"("layers": [{"wave": "Noise", "duration": 0.5, )" + std::string(kFlat) + "}]");
    auto soft = Synth(R"("layers": [{"wave": "Noise", "lowpass": 300, "duration": 0.5, )" + std::string(kFlat) + "}]");
    EXPECT_LT(roughness(*soft), 0.1 * roughness(*raw));
    auto thin =
        Synth(R"("layers": [{"frequency": 100, "highpass": 5000, "duration": 0.5, )" + std::string(kFlat) + "}]");
    // Even a first-order filter at 5000 Hz leaves only about 100 / 5000 = 0.02 of the tone. The
    // window skips the first 0.1 s, where the tone sets in without an attack.
    EXPECT_LT(Peak(Window(*thin, 0.1, 0.4)), 0.05f);
}

TEST(SynthTest, SequencesNotesAtTheTempo) {
    const std::string tune = R"("tempo": 120, "tracks": [{"notes": "C5:1 E5:1 | G5:2"}])";
    // Four beats of 0.5 s; the last note is held 90% of its 1 s, then the default 0.08 s release.
    auto once = Synth(tune);
    EXPECT_EQ(once->samples(), std::llround(1.98 * kRate));
    // Both windows stay inside a held note, C5 from 0 to 0.45 s and G5 from 1 to 1.9 s, so no gap
    // or release disturbs the count.
    EXPECT_NEAR(Crossings(Window(*once, 0.1, 0.3)), 2 * 523.25 * 0.3, 3);
    EXPECT_NEAR(Crossings(Window(*once, 1.2, 0.5)), 2 * 783.99 * 0.5, 3);

    // A loop is exactly its bars long, repeats included.
    auto loop = Synth(tune + R"(, "loop": true, "repeat": 2)");
    // Four beats of 0.5 s, played twice, make 4 s; a release added at the end would delay the next
    // round.
    EXPECT_EQ(loop->samples(), 4 * kRate);

    // Rests are silent; in a loop the last tail wraps to the start, so the seam is seamless.
    const std::string late = R"("tempo": 60, "instruments": [{"name": "long", "envelope": {"release": 1}}],
        "tracks": [{"instrument": "long", "notes": "R:1 C4+E4+G4:1"}])";
    auto open = Synth(late);
    EXPECT_EQ(Peak(Window(*open, 0, 1.0)), 0.0f);
    auto wrapped = Synth(late + R"(, "loop": true)");
    EXPECT_EQ(wrapped->samples(), 2 * kRate);
    // The chord starts at 1 s, is held to 1.9 s and fades until 2.9 s. The loop is 2 s long, so
    // the last 0.9 s of the fade land at its start, where the open version is silent.
    EXPECT_GT(Peak(Window(*wrapped, 0, 0.5)), 0.1f);

    // Instrument layers are transposed copies: an octave above doubles the crossings.
    auto octave = Synth(R"("instruments": [{"name": "up", "layers": [{"transpose": 12, )" + std::string(kFlat) +
                        R"(}]}], "tempo": 60, "tracks": [{"instrument": "up", "notes": "A4:1", "gate": 1}])");
    // Gate 1 holds the note for its whole beat and the flat envelope adds no tail, so the clip is
    // one second of 880 Hz.
    EXPECT_NEAR(Crossings(octave->data()), 1760, 3);

    // A track's own repeat plays its pattern again within the pass.
    auto repeated = Synth(R"("tempo": 60, "tracks": [{"notes": "A4:1/2", "repeat": 4, "gate": 1}, {"notes": "R:1"}])");
    // Half a beat four times is 2 s, plus the 0.08 s release. The other track's single beat of
    // rest is shorter and does not set the length.
    EXPECT_EQ(repeated->samples(), std::llround(2.08 * kRate));
}

TEST(SynthTest, BadDescriptionsAreLoggedAndStaySafe) {
    struct Case {
        const char* what;
        std::string json;
        const char* logged;
        // True where the description is refused as a whole and the clip is empty, false where a
        // bad value is replaced and the rest still sounds.
        bool silent;
    };
    const Case cases[] = {
        {"not JSON", "{\"type\": \"SynthSound\", ", "not valid JSON", true},
        {"another record", R"({"type": "Story"})", "a synth description has \"type\": \"SynthSound\"", true},
        {"unknown wave", R"({"type": "SynthSound", "layers": [{"wave": "Sin"}]})", "/layers/0/wave", true},
        {"unknown field", R"({"type": "SynthSound", "layerz": []})", "/layerz: unknown field", true},
        {"notes not a string", R"({"type": "SynthSound", "tracks": [{"notes": ["C4"]}]})", "/tracks/0/notes", true},
        {"no sound", R"({"type": "SynthSound"})", "describes no sound", true},
        {"frequency too high", R"({"type": "SynthSound", "layers": [{"frequency": 50000}]})",
         "layers[0].frequency: 50000 is outside 1 to 20000, using 20000", false},
        {"bad tempo", R"({"type": "SynthSound", "tempo": 0, "tracks": [{"notes": "C4"}]})",
         "tempo: 0 is outside 20 to 400, using 20", false},
        {"bad note", R"({"type": "SynthSound", "tracks": [{"notes": "C4 H5:2 E4:x"}]})", "'H5' is not a note, resting",
         false},
        {"bad length", R"({"type": "SynthSound", "tracks": [{"notes": "C4 E4:x"}]})",
         "'E4:x': bad length, using 1 beat", false},
        {"missing instrument", R"({"type": "SynthSound", "tracks": [{"instrument": "harp", "notes": "C4"}]})",
         "no instrument 'harp', using a sine", false},
        {"too loud", R"({"type": "SynthSound", "gain": 4, "layers": [{"duration": 0.1}]})", "; scaled down to 1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // check.
        Log::Capture log;
        auto clip = SynthRenderer::FromJsonText(c.json, "sounds/Bad.json", "bad");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.ContainsPart(c.logged)) << (log.lines().empty() ? "(no log)" : log.texts().front());
        EXPECT_TRUE(log.ContainsPart("sounds/Bad.json"));
        EXPECT_EQ(clip->empty(), c.silent);
        EXPECT_LE(Peak(clip->data()), 1.0f);
    }
}

}  // namespace
}  // namespace eng::test
