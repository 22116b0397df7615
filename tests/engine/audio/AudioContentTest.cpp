/*
 * Checks audio as content: recorded files and synth descriptions load through Resources as the
 * same clip class, and a prefab's AudioSource finds its clip by path. A description goes from JSON
 * to a SynthSound record to rendered samples, and the class asked for decides whether the caller
 * gets the record or the clip. Validation and loading treat a bad description differently: the
 * validator reports the file as failed, while loading logs the error and gives a silent clip. The
 * audio types must be registered before any of this content is read.
 */
#include "engine/assets/ContentValidator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/engine/audio/OggFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng::test {
namespace {

// Resources keeps its cache outside the tests, so it is cleared on both sides to stop clips
// passing from one test to the next. The destructor's body runs before engine_ is destroyed, so
// the cache lets go of its assets while the engine still exists.
class AudioContentTest : public ::testing::Test {
protected:
    AudioContentTest() {
        RegisterAudioTypes();
        Resources::Clear();
    }
    ~AudioContentTest() override { Resources::Clear(); }

    Engine engine_{std::make_unique<FixedStepClock>(0.1)};
};

// A note held for 0.4 s with a 0.1 s release, so it renders to half a second.
constexpr const char* kBeep = R"({"type": "SynthSound", "layers": [{"note": "C5", "duration": 0.4,
    "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1}}]})";

TEST_F(AudioContentTest, ResourcesLoadEveryKindOfClipAndSourcesReadTheirFields) {
    TempFolder root;
    Resources::SetContentRoot(root.path());
    root.Write("sounds/Tone.wav", AudioCodec::EncodeWav(Sine(440, 0.3, 22050, 1, 0.5f)));
    root.Write("sounds/Beep.json", kBeep);
    root.Write("sounds/Song.json", R"({"type": "SynthSound", "peak": 0.7, "layers": [{"note": "A4", "duration": 3,
        "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1}}]})");
    // The clip is given by path without extension, as in a Load call, and the source is set to
    // start and loop by itself.
    root.Write("Speaker.json", R"({"name": "Speaker", "components": [{"type": "AudioSource", "_clip": "sounds/Beep",
        "_volume": 0.5, "_loop": true, "_playOnAwake": true, "_pitch": 1.5}]})");
    OggFixture ogg;
    if (ogg.available()) root.Write("sounds/Tune.ogg", *ogg.Encode(Sine(440, 0.2, 44100, 2, 0.5f)));

    auto tone = Resources::Load<AudioClip>("sounds/Tone");
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->length(), 0.3, 0.002);
    EXPECT_EQ(tone->path(), "sounds/Tone");
    auto beep = Resources::Load<AudioClip>("sounds/Beep");
    ASSERT_TRUE(beep);
    // 0.4 s of note plus 0.1 s of release is half a second, hence half the sample rate.
    EXPECT_EQ(beep->samples(), AudioClip::kSampleRate / 2);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/Beep"), beep) << "cached";
    // A long rendering (music) waits in the sound cache until it is played.
    auto song = Resources::Load<AudioClip>("sounds/Song");
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->streamed());
    // Checked before Peak below, because asking for the data is what renders the samples. The
    // length of 3.1 s, 3 plus the 0.1 release, is known without them.
    EXPECT_EQ(song->decodedFrames(), 0);
    EXPECT_NEAR(song->length(), 3.1, 0.002);
    EXPECT_NEAR(Peak(song->data()), 0.7f, 1e-3f);
    EXPECT_FALSE(beep->streamed()) << "short effects stay in memory";
    if (ogg.available()) {
        auto tune = Resources::Load<AudioClip>("sounds/Tune");
        ASSERT_TRUE(tune);
        EXPECT_EQ(tune->channels(), 2);
        EXPECT_NEAR(tune->length(), 0.2, 0.003);
    }
    // Asked for any asset, a description is its record, as the content validator sees it.
    EXPECT_TRUE(std::dynamic_pointer_cast<SynthSound>(Resources::LoadAsset("sounds/Beep", typeid(Asset))));

    GameObject* speaker = Instantiate(Resources::Load<Prefab>("Speaker"));
    ASSERT_TRUE(speaker);
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    // Pointer equality: the prefab's field was resolved to the clip already loaded, not to a
    // second rendering.
    EXPECT_EQ(source->clip(), beep);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying()) << "played on awake";
    // At pitch 1.5 the half-second clip lasts a third of a second, so two seconds cover about six
    // rounds. Without the loop it would have ended long before.
    engine_.RunFor(2);
    EXPECT_TRUE(source->isPlaying()) << "loops";
}

TEST_F(AudioContentTest, BrokenDescriptionsFailValidationAndLoadSilent) {
    TempFolder root;
    root.Write("sounds/Good.json", kBeep);
    // The misspelt field is the point of this file: an unknown name must be an error and not be
    // ignored.
    root.Write("sounds/Typo.json", R"({"type": "SynthSound", "layers": [{"note": "C5", "duraton": 0.4}]})");
    root.Write("Speaker.json", R"({"components": [{"type": "AudioSource", "_clip": "sounds/Missing"}]})");

    // The validator is given the folder itself, so it runs before the content root is set.
    const ContentValidator::Report report = ContentValidator::Run(root.path());
    EXPECT_EQ(report.files, 3u);
    // The good file is counted above but not listed here. The speaker fails although its own JSON
    // is well formed, because the clip it names does not exist.
    EXPECT_EQ(report.failedFiles, (std::vector<std::string>{"Speaker.json", "sounds/Typo.json"}));
    ASSERT_FALSE(report.errors.empty());

    Resources::SetContentRoot(root.path());
    Log::Capture log;
    auto typo = Resources::Load<AudioClip>("sounds/Typo");
    ASSERT_TRUE(typo);
    EXPECT_TRUE(typo->empty());
    EXPECT_TRUE(log.ContainsPart("sounds/Typo.json: /layers/0/duraton: unknown field"));
    // Two lines are expected: one pointing at the faulty field, and this one telling what the game
    // will hear instead.
    EXPECT_TRUE(log.Contains("audio: 'sounds/Typo' could not be read as a synth description; using a silent clip"));
}

TEST_F(AudioContentTest, DemoSoundsRenderCleanly) {
    Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    Log::Capture log;
    const auto clips = Resources::LoadAll<AudioClip>("sounds/demo");
    // Stops here if the folder yields too little; with an empty list the loop below would pass
    // without checking anything.
    ASSERT_GE(clips.size(), 3u);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->path());
        EXPECT_GT(clip->length(), 0.05);
        EXPECT_GT(Peak(clip->data()), 0.2f);
        // The small margin above 0.7 allows for rounding in the rendered samples.
        EXPECT_LE(Peak(clip->data()), 0.71f) << "effects peak at 0.7 at most, music lower";
    }
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();

    // Four bars of 4/4 at 96 bpm.
    auto loop = Resources::Load<AudioClip>("sounds/demo/DiaryLoop");
    ASSERT_TRUE(loop);
    // 16 beats of 60/96 = 0.625 s make 10 s. The count must match exactly, since extra samples
    // from a release tail would make each repeat start late.
    EXPECT_EQ(loop->samples(), std::llround(16 * 60.0 / 96 * AudioClip::kSampleRate));

    const ContentValidator::Report report =
        ContentValidator::Run(std::filesystem::path(WT_TEST_CONTENT_DIR) / "sounds");
    // A failing report shows its first error; the check for an empty list keeps front() from being
    // called on nothing.
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
}

}  // namespace
}  // namespace eng::test
