/*
 * Speaks short lines through VoiceSynth and checks the clips, the cache files behind them and the
 * log. CachePath tells where a line's file belongs, which lets a test look for the file, replace
 * it or damage it between two requests. Each test starts with a data folder of its own, so the
 * first request for a line has to speak it. The asynchronous path is driven by running engine
 * frames by hand until its callback arrives.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCodec.h"
#include "engine/audio/VoiceSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/DataFolder.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace eng::test {
namespace {

class VoiceSynthTest : public ::testing::Test {
protected:
    // Init has to come before a test asks for a cache path. Members are destroyed in reverse
    // order, so the engine is gone before its data folder is removed.
    VoiceSynthTest() { DataFolder::Init(data_.path()); }

    TempFolder data_;
    Engine engine_;
};

struct Line {
    const char* language;
    const char* text;
};

const Line kLines[] = {
    {"en", "Welcome back to your diary."},
    {"vi", "Chào mừng bạn trở lại với cuốn nhật ký."},
    {"ru", "Добро пожаловать в твой дневник."},
    {"es", "Bienvenida de nuevo a tu diario."},
};

TEST_F(VoiceSynthTest, SpeaksEachLanguageOnceAndThenReadsTheCache) {
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.language);
        Log::Capture log;
        const std::filesystem::path cache = VoiceSynth::CachePath(line.text, line.language);
        // Asking for the path does not create the file, so its presence after Synthesize shows
        // that the request wrote it.
        ASSERT_FALSE(std::filesystem::exists(cache));

        auto clip = VoiceSynth::Synthesize(line.text, line.language);
        EXPECT_GT(clip->length(), 0.8);
        EXPECT_LT(clip->length(), 10.0);
        // Compared with the default setting instead of a fixed number, so the check follows a
        // change of that default.
        EXPECT_NEAR(Peak(clip->data()), VoiceSettings{}.peak, 0.02f) << "calm level, below the effects";
        EXPECT_TRUE(std::filesystem::exists(cache));
        EXPECT_EQ(cache.parent_path(), data_.path() / "voices");

        // Replaced behind its back, the cached file is what the next request gets.
        data_.Write(std::filesystem::relative(cache, data_.path()).string(),
                    AudioCodec::EncodeWav(Sine(300, 0.25, 22050, 1, 0.3f)));
        auto again = VoiceSynth::Synthesize(line.text, line.language);
        // The planted tone lasts 0.25 s while the spoken line had to exceed 0.8 s, so the length
        // alone tells which of the two came back.
        EXPECT_NEAR(again->length(), 0.25, 0.001);
        EXPECT_TRUE(log.lines().empty()) << log.texts().front();
    }
}

TEST_F(VoiceSynthTest, LanguageTextAndSettingsEachGetTheirOwnVoiceAndFile) {
    const auto base = VoiceSynth::CachePath("Hello", "en");
    EXPECT_EQ(VoiceSynth::CachePath("Hello", "en-US"), base) << "the region does not change the voice";
    VoiceSettings slower;
    slower.rate = 120;
    VoiceSettings female;
    female.variant = "f2";
    for (const auto& other :
         {VoiceSynth::CachePath("Hello!", "en"), VoiceSynth::CachePath("Hello", "es"),
          VoiceSynth::CachePath("Hello", "en", slower), VoiceSynth::CachePath("Hello", "en", female)}) {
        EXPECT_NE(other, base);
        // Same folder, different file name: the text, the language and the settings all have to
        // show in the name, or one voice would be played for another.
        EXPECT_EQ(other.parent_path(), base.parent_path());
    }
    // Each language really is its own voice.
    auto english = VoiceSynth::Synthesize("Hola amiga", "en");
    auto spanish = VoiceSynth::Synthesize("Hola amiga", "es");
    // The text is the same in both requests, so a difference in the samples comes from the
    // language.
    EXPECT_FALSE(
        std::equal(english->data().begin(), english->data().end(), spanish->data().begin(), spanish->data().end()));
}

TEST_F(VoiceSynthTest, AsyncLinesComeBackOnTheMainThreadAndMatchTheSyncOnes) {
    std::shared_ptr<AudioClip> got;
    bool onMain = false;
    VoiceSynth::SynthesizeAsync("The book opens.", "en", [&](std::shared_ptr<AudioClip> clip) {
        onMain = MainThread::IsMainThread();
        got = std::move(clip);
    });
    // The callback is expected on this thread, so the test runs frames itself. It stops once the
    // clip is there and gives up after 3000 rounds, at least 6 s of sleeping.
    for (int i = 0; i < 3000 && !got; ++i) {
        engine_.Frame();
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(got);
    EXPECT_TRUE(onMain);
    auto sync = VoiceSynth::Synthesize("The book opens.", "en");
    EXPECT_GT(got->length(), 0.5);
    // Must stop the test on a mismatch: the three-iterator std::equal below trusts the second clip
    // to be at least as long as the first.
    ASSERT_EQ(got->samples(), sync->samples()) << "the second request read the first one's file";
    EXPECT_TRUE(std::equal(got->data().begin(), got->data().end(), sync->data().begin()));
}

TEST_F(VoiceSynthTest, BadInputIsLoggedAndSafe) {
    Log::Capture log;
    // A cache file that is not a WAV is spoken again and rewritten.
    const auto cache = VoiceSynth::CachePath("Once upon a time.", "en");
    // Write takes a path within the temporary folder, so the full cache path is made relative
    // first.
    data_.Write(std::filesystem::relative(cache, data_.path()).string(), "not a wav");
    auto respoken = VoiceSynth::Synthesize("Once upon a time.", "en");
    EXPECT_GT(respoken->length(), 0.5);
    EXPECT_TRUE(log.ContainsPart("is unreadable"));
    std::string error;
    EXPECT_TRUE(AudioCodec::DecodeWav(*FileUtil::ReadFile(cache), error));

    // An empty line: silent, nothing cached.
    auto empty = VoiceSynth::Synthesize("   ", "en");
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(log.ContainsPart("the line is empty; using a silent clip"));

    // An unknown language is spoken in English; odd settings are brought into range.
    auto french = VoiceSynth::Synthesize("Bonjour", "fr");
    EXPECT_GT(french->length(), 0.1);
    EXPECT_TRUE(log.Contains("voice: no voice for language 'fr', speaking English"));
    VoiceSettings odd;
    odd.rate = 5000;
    odd.peak = 3;
    auto fast = VoiceSynth::Synthesize("Quick!", "en", odd);
    // The requested peak of 3 is brought down to 1, full scale, which the rendered samples then
    // reach.
    EXPECT_NEAR(Peak(fast->data()), 1.0f, 0.01f);
    EXPECT_TRUE(log.ContainsPart("voice: settings out of range (rate 5000"));
}

}  // namespace
}  // namespace eng::test
