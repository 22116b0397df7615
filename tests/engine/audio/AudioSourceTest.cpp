#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SampleSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace eng::test {
namespace {

// The GameObject owns the returned component, so callers must not delete it. The name matters
// where a test looks for it in log messages.
AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
    GameObject* go = GameObject::Create(name);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

// Frames until the source stops (bounded); the engine time it stopped at.
double RunUntilSilent(Engine& engine, AudioSource* source, int limit = 10000) {
    // The limit keeps a source that never stops from hanging the test; the time returned is then
    // far off and the caller's comparison fails. A paused source counts as not playing, so resume
    // it before calling this.
    for (int i = 0; i < limit && source->isPlaying(); ++i) engine.Frame();
    return engine.time().unscaledTime;
}

// Plays its source from inside Update, as game code does.
struct PlayInUpdate : Behaviour {
    AudioSource* source = nullptr;
    // Negative means not started yet, which also makes Update call Play just once.
    double startedAt = -1;
    void Update() override {
        if (startedAt >= 0) return;
        source->Play();
        startedAt = Time::unscaledTimeAsDouble();
    }
};

struct TimingCase {
    const char* name;
    double step;
    float pitch;
    // Chooses who calls Play: a component during a frame, or the test between two frames. Both
    // must give the same playing time.
    bool fromUpdate;
    double expected;  // seconds of engine time the clip plays
};

class ClipTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ClipTimingTest, PlaysForExactlyItsLengthOfEngineTime) {
    const TimingCase& c = GetParam();
    Engine engine(std::make_unique<FixedStepClock>(c.step));
    // Moves the engine off time zero, so that the result has to be measured from the start of
    // play.
    engine.RunFrames(3);
    AudioSource* source = MakeSource(ConstantClip(1.5, 0.5f));
    source->SetPitch(c.pitch);

    double start = 0;
    if (c.fromUpdate) {
        auto* player = source->gameObject()->AddComponent<PlayInUpdate>();
        player->source = source;
        engine.Frame();
        // The time noted inside Update, when Play was called, not the time after the frame.
        start = player->startedAt;
    } else {
        source->Play();
        start = engine.time().unscaledTime;
    }
    ASSERT_TRUE(source->isPlaying());
    // Being one frame early or late would miss by at least 1/60 s, so this tolerance absorbs only
    // floating-point error.
    EXPECT_NEAR(RunUntilSilent(engine, source) - start, c.expected, 1e-9);
    EXPECT_FALSE(source->isPlaying());
    // A clip that runs out leaves the position at the start, not at the end.
    EXPECT_EQ(source->time(), 0.0f);
}

// Pitch divides the playing time: 1.5 s lasts 0.75 s at pitch 2 and 3 s at pitch 0.5. The lambda
// turns each name into part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, ClipTimingTest,
                         ::testing::Values(TimingCase{"Tenth", 0.1, 1, false, 1.5},
                                           TimingCase{"Sixtieth", 1.0 / 60, 1, false, 1.5},
                                           TimingCase{"SixtiethFromUpdate", 1.0 / 60, 1, true, 1.5},
                                           TimingCase{"ThirtiethFromUpdate", 1.0 / 30, 1, true, 1.5},
                                           // 1.5 s is 37.5 steps: the clip ends within the 38th.
                                           TimingCase{"UnevenStep", 0.04, 1, false, 1.52},
                                           TimingCase{"DoubleSpeed", 0.05, 2, false, 0.75},
                                           TimingCase{"HalfSpeed", 0.1, 0.5f, true, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSourceTest, PauseHoldsThePositionAndResumeFinishesTheRest) {
    Engine engine(std::make_unique<FixedStepClock>(0.1));
    AudioSource* source = MakeSource(ConstantClip(1.5, 0.5f));
    source->Play();
    const double start = engine.time().unscaledTime;
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A paused source reports false for isPlaying, so isPaused is what tells it from a stopped
    // one.
    EXPECT_TRUE(source->isPaused());
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_EQ(Peak(AudioMixer::Get().lastFrame()), 0.0f) << "a paused source is silent";

    source->Resume();
    EXPECT_TRUE(source->isPlaying());
    const double stopped = RunUntilSilent(engine, source);
    EXPECT_NEAR(stopped - start, 1.5 + 1.0, 1e-9) << "1.5 s playing plus the 1 s pause";
}

TEST(AudioSourceTest, LoopingKeepsPlayingUntilStopped) {
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    AudioSource* source = MakeSource(ConstantClip(0.25, 0.5f));
    source->SetLoop(true);
    source->Play();
    // 0.25 s is 15 steps, so the loop end falls exactly on a step boundary, 12 times in 180
    // frames. There the position must already be back at 0 and not read 0.25.
    for (int i = 0; i < 180; ++i) {
        engine.Frame();
        ASSERT_TRUE(source->isPlaying()) << "frame " << i;
        ASSERT_LT(source->time(), 0.25f);
        ASSERT_GT(Peak(AudioMixer::Get().lastFrame()), 0.0f) << "the loop is heard at frame " << i;
    }
    // 3 s into a 0.25 s loop: back at its start.
    EXPECT_NEAR(source->time(), 0.0f, 1e-6);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // lastFrame still holds the step mixed before Stop, so another frame has to run before silence
    // can be seen.
    engine.Frame();
    EXPECT_EQ(Peak(AudioMixer::Get().lastFrame()), 0.0f);
}

TEST(AudioSourceTest, MixesExactlyEachStepWithVolumesAndOverlappingOneShots) {
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    AudioMixer& mixer = AudioMixer::Get();
    AudioSource* source = MakeSource(ConstantClip(10, 0.5f));
    source->SetVolume(0.5f);
    source->Play();
    engine.Frame();
    // Mono goes to both channels: 800 frames of 0.25 each.
    ASSERT_EQ(mixer.lastFrame().size(), 2u * 800);
    for (float s : mixer.lastFrame()) ASSERT_FLOAT_EQ(s, 0.25f);

    // Two one-shots overlap the clip and each other.
    auto blip = ConstantClip(0.05, 0.2f, "blip");
    source->PlayOneShot(blip, 1.0f);
    source->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(source->oneShotCount(), 2);
    engine.Frame();
    // The source's volume of 0.5 applies to one-shots too: 0.2 * 1.0 * 0.5 = 0.1 and 0.2 * 0.5 *
    // 0.5 = 0.05, on top of the clip's 0.25.
    EXPECT_FLOAT_EQ(mixer.lastFrame()[0], 0.25f + 0.1f + 0.05f);
    // One of the three steps has already run, so two of these finish the blips and the third is
    // mixed without them.
    engine.RunFrames(3);  // 0.05 s is three steps
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(mixer.lastFrame().back(), 0.25f);

    // The master volume scales everything; a volume change glides over one step, no jump.
    AudioListener::SetVolume(0.25f);
    source->SetVolume(1.0f);
    // The level goes from 0.5 * 0.5 * 1 = 0.25 to 0.5 * 1 * 0.25 = 0.125. The first sample must
    // still be near the old level and the last one at the new.
    engine.Frame();
    const auto out = mixer.lastFrame();
    EXPECT_GT(out.front(), 0.2f);
    EXPECT_NEAR(out.back(), 0.125f, 1e-6);
    engine.Frame();
    EXPECT_NEAR(mixer.lastFrame().front(), 0.125f, 1e-6);

    // A whole second of steps is exactly a second of samples.
    const std::int64_t before = mixer.mixedFrames();
    engine.RunFrames(60);
    EXPECT_EQ(mixer.mixedFrames() - before, AudioClip::kSampleRate);
}

// Gives `value` samples, at most `chunk` frames beyond what was asked, up to `frames` in all.
struct CountingSource : SampleSource {
    std::int64_t frames;
    float value;
    std::int64_t given = 0;
    CountingSource(std::int64_t f, float v) : frames(f), value(v) {}
    bool ReadTo(std::vector<float>& out, std::int64_t upTo) override {
        const std::int64_t end = std::min(frames, std::max(upTo, given));
        out.insert(out.end(), static_cast<std::size_t>(end - given), value);
        given = end;
        return given < frames;
    }
};

// Samples still being made elsewhere (music rendered ahead) play silent: the frame is not held up,
// the voice keeps its time, and it sounds from where it has got to once they are there.
TEST(AudioSourceTest, SamplesStillBeingMadePlaySilentAndKeepTheVoicesTime) {
    struct LateSource : CountingSource {
        const bool* ready;
        LateSource(const bool* r, std::int64_t f, float v) : CountingSource(f, v), ready(r) {}
        bool Ready() const override { return *ready; }
    };
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    bool ready = false;
    auto clip = AudioClip::OnDemand("music", 2 * AudioClip::kSampleRate, 1, [&]() -> std::unique_ptr<SampleSource> {
        return std::make_unique<LateSource>(&ready, 2 * AudioClip::kSampleRate, 0.5f);
    });
    AudioSource* music = MakeSource(clip);
    music->Play();
    const double start = engine.time().unscaledTime;
    engine.RunFrames(30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(clip->decodedFrames(), 0);
    EXPECT_EQ(AudioMixer::Get().lastFrame()[0], 0.0f);

    ready = true;
    engine.Frame();
    EXPECT_FLOAT_EQ(AudioMixer::Get().lastFrame()[0], 0.5f);
    EXPECT_NEAR(RunUntilSilent(engine, music) - start, 2.0, 1.5 / 60);
}

TEST(AudioSourceTest, AClipMadeOnDemandMakesWhatIsPlayedAndLetsItGoWhenTheLastVoiceEnds) {
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    int opened = 0;
    std::int64_t gives = 2 * AudioClip::kSampleRate;  // what the source really holds
    auto clip = AudioClip::OnDemand("voice", 2 * AudioClip::kSampleRate, 1, [&]() -> std::unique_ptr<SampleSource> {
        ++opened;
        return std::make_unique<CountingSource>(gives, 0.5f);
    });
    EXPECT_TRUE(clip->streamed());
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
    EXPECT_EQ(clip->decodedFrames(), 0) << "nothing is made until it plays";
    EXPECT_EQ(opened, 0);

    AudioSource* a = MakeSource(clip, "a");
    AudioSource* b = MakeSource(clip, "b");
    a->Play();
    engine.RunFrames(3);
    EXPECT_EQ(opened, 1);
    EXPECT_GE(clip->decodedFrames(), 2 * 800) << "the steps mixed so far";
    EXPECT_LT(clip->decodedFrames(), AudioClip::kSampleRate / 4) << "and little more";
    EXPECT_FLOAT_EQ(AudioMixer::Get().lastFrame()[0], 0.5f);

    // Two voices share the samples; only the last one to end lets them go.
    b->Play();
    engine.Frame();
    a->Stop();
    engine.Frame();
    EXPECT_GT(clip->decodedFrames(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_GT(RunUntilSilent(engine, b), 1.9);
    EXPECT_EQ(clip->decodedFrames(), 0);

    // Played again it is made again; a source that gives less ends in silence at the same time,
    // and one that cannot be made any more plays silence for the clip's length, logged.
    gives = AudioClip::kSampleRate / 2;
    a->Play();
    const double start = engine.time().unscaledTime;
    engine.RunFrames(60);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(AudioMixer::Get().lastFrame()[0], 0.0f);
    EXPECT_NEAR(RunUntilSilent(engine, a) - start, 2.0, 1.5 / 60);

    Log::Capture log;
    auto broken =
        AudioClip::OnDemand("gone", AudioClip::kSampleRate, 1, [] { return std::unique_ptr<SampleSource>(); });
    AudioSource* c = MakeSource(broken, "c");
    c->Play();
    engine.RunFrames(2);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(AudioMixer::Get().lastFrame()[0], 0.0f);
    EXPECT_TRUE(log.ContainsPart("the samples of gone cannot be made any more; playing silence"));
}

TEST(AudioSourceTest, TheLastStepStopsAtTheClipsLastSample) {
    Engine engine(std::make_unique<FixedStepClock>(0.04));  // 1920 frames a step
    AudioSource* source = MakeSource(ConstantClip(1.5, 0.5f));
    source->Play();
    engine.RunFrames(37);
    ASSERT_TRUE(source->isPlaying());
    engine.Frame();
    EXPECT_FALSE(source->isPlaying());
    const auto out = AudioMixer::Get().lastFrame();
    // The output keeps the full step length even when the clip ends inside it; the rest is filled
    // with zeros.
    ASSERT_EQ(out.size(), 2u * 1920);
    // 72000 - 37 * 1920 = 960 frames left.
    EXPECT_FLOAT_EQ(out[2 * 959], 0.5f);
    EXPECT_EQ(out[2 * 960], 0.0f);
}

TEST(AudioSourceTest, EngineAndListenerStatesAndBadInput) {
    Engine engine(std::make_unique<FixedStepClock>(0.1));
    AudioSource* source = MakeSource(ConstantClip(1.0, 0.5f));
    source->Play();

    // Sounds go on with the game's time stopped.
    Time::SetTimeScale(0);
    // RunFor has to count unscaled time here, as scaled time stands still.
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    Time::SetTimeScale(1);

    // The listener's pause holds every source and silences the output.
    AudioListener::SetPause(true);
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_EQ(Peak(AudioMixer::Get().lastFrame()), 0.0f);
    AudioListener::SetPause(false);
    engine.Frame();
    // One step on from 0.5: the 0.3 s spent paused are not caught up.
    EXPECT_FLOAT_EQ(source->time(), 0.6f);

    // Deactivating the object stops the source; playOnAwake starts it again on activation.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::Get().sourceCount(), 0u);
    source->gameObject()->SetActive(true);
    // MakeSource does not touch playOnAwake, so this relies on it being on by default. Play begins
    // again from 0, not from the 0.6 reached before.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    Log::Capture log;
    // NaN cannot be clamped, so the old volume of 1 stays. Pitch -2 goes to the lower limit of
    // 0.05, and time 5 to the end of the 1 s clip.
    source->SetVolume(std::nanf(""));
    source->SetPitch(-2);
    source->SetTime(5);
    MakeSource(nullptr, "mute")->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 0.05f);
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    EXPECT_TRUE(log.ContainsPart("volume nan is not a number"));
    EXPECT_TRUE(log.ContainsPart("pitch -2 is outside 0.05 to 4"));
    EXPECT_TRUE(log.ContainsPart("time 5 is outside the clip"));
    EXPECT_TRUE(log.Contains("AudioSource on 'mute': Play with no clip"));
    EXPECT_TRUE(log.Contains("AudioSource on 'speaker': PlayOneShot with no clip"));

    // A destroyed source leaves the mixer at once.
    Destroy(source->gameObject());
    // The one left is on 'mute', which is counted although it has no clip.
    EXPECT_EQ(AudioMixer::Get().sourceCount(), 1u);
    // Mixing once more shows that the mixer no longer reaches for the destroyed source.
    engine.Frame();
}

TEST(AudioSourceTest, QueuesToADeviceWithinTheLatencyBound) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine(std::make_unique<FixedStepClock>(1.0 / 60));
    AudioMixer& mixer = AudioMixer::Get();
    // SDL reads the driver variable when its audio starts, so it has to be set before this call.
    if (!mixer.OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioSource* source = MakeSource(ConstantClip(1.0, 0.5f));
    // The run lasts 2 s and the clip 1 s, so without looping the second half would have no sound.
    source->SetLoop(true);
    source->Play();
    // Far faster than real time: the queue fills to its bound and the rest is dropped.
    for (int i = 0; i < 120; ++i) {
        engine.Frame();
        ASSERT_LE(mixer.queuedFrames(), AudioMixer::kMaxQueuedFrames) << "frame " << i;
    }
    EXPECT_GT(mixer.droppedFrames(), 0);
    // 120 steps of 800 are 96000 frames: mixing counts in full even when the device queue has no
    // room for the result.
    EXPECT_EQ(mixer.mixedFrames(), 2 * AudioClip::kSampleRate);
    mixer.CloseDevice();
    EXPECT_FALSE(mixer.hasDevice());
}

}  // namespace
}  // namespace eng::test
