#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SynthCache.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng::test {
namespace {

constexpr const char* kBeep = R"({"type": "SynthSound", "layers": [{"note": "C5", "duration": 0.3,
    "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1}}]})";
constexpr const char* kLowerBeep = R"({"type": "SynthSound", "layers": [{"note": "G4", "duration": 0.3,
    "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.1}}]})";

// Longer than AudioClip::kOnDemandSeconds: music, made on demand.
constexpr const char* kTune = R"({"type": "SynthSound", "layers": [{"note": "C4", "duration": 2.5,
    "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.2}}]})";

class SynthCacheTest : public ::testing::Test {
protected:
    SynthCacheTest() {
        DataFolder::Init(data_.path());
        RegisterAudioTypes();
        Resources::Clear();
        Resources::SetContentRoot(content_.path());
    }
    ~SynthCacheTest() override { Resources::Clear(); }

    // Loads the description as the game does, with nothing left over from earlier loads.
    std::vector<float> Load(const std::string& text) {
        content_.Write("sounds/Beep.json", text);
        Resources::Clear();
        auto clip = Resources::Load<AudioClip>("sounds/Beep");
        if (!clip) return {};
        return {clip->data().begin(), clip->data().end()};
    }

    TempFolder data_;
    TempFolder content_;
    Engine engine_{std::make_unique<FixedStepClock>(0.1)};
};

TEST_F(SynthCacheTest, RendersOnceAndAnotherDescriptionOrVersionGetsItsOwnFile) {
    const std::vector<float> first = Load(kBeep);
    ASSERT_GT(first.size(), 1000u);
    const auto file = SynthCache::PathOf(SynthCache::KeyOf(kBeep));
    ASSERT_TRUE(std::filesystem::exists(file));
    auto cached = SynthCache::Read(SynthCache::KeyOf(kBeep));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->samples, first);

    // Read back from the cache, the sound is the same to the sample.
    const auto written = std::filesystem::last_write_time(file);
    EXPECT_EQ(Load(kBeep), first);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);

    // An edited description is a new key and a new rendering.
    const std::vector<float> lower = Load(kLowerBeep);
    EXPECT_NE(lower, first);
    EXPECT_NE(SynthCache::KeyOf(kLowerBeep), SynthCache::KeyOf(kBeep));
    EXPECT_TRUE(std::filesystem::exists(SynthCache::PathOf(SynthCache::KeyOf(kLowerBeep))));

    // Another synthesizer version neither shares the key nor accepts the old file.
    const std::uint64_t key = SynthCache::KeyOf(kBeep);
    EXPECT_NE(SynthCache::KeyOf(kBeep, SynthCache::kVersion + 1), key);
    Log::Capture log;
    EXPECT_FALSE(SynthCache::Read(key, SynthCache::kVersion + 1));
    EXPECT_TRUE(log.ContainsPart("of another synthesizer version"));
}

TEST_F(SynthCacheTest, ADamagedCacheFileIsRenderedAgainNotPlayed) {
    const std::vector<float> fresh = Load(kBeep);
    ASSERT_FALSE(fresh.empty());
    const auto file = SynthCache::PathOf(SynthCache::KeyOf(kBeep));
    const std::string good = *FileUtil::ReadFile(file);

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "of the wrong length"},
        {"a header only", [](std::string b) { return b.substr(0, 20); }, "too short"},
        {"not ours", [](std::string b) { return std::string(b.size(), 'x'); }, "not a sound cache file"},
        {"a sample changed",
         [](std::string b) {
             b[b.size() - 4000] ^= 0x5A;
             return b;
         },
         "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileUtil::WriteFileAtomic(file, c.damage(good)));
        Log::Capture log;
        EXPECT_EQ(Load(kBeep), fresh);
        EXPECT_TRUE(log.ContainsPart(c.logged));
        // Written again whole.
        EXPECT_EQ(*FileUtil::ReadFile(file), good);
    }
}

// A scene's music is rendered on a thread nobody waits for; its clip needs only its length, worked
// out from the description, and the first play waits for that rendering (or makes it) and gets
// the same samples.
TEST_F(SynthCacheTest, MusicRendersAheadAndItsClipNeedsOnlyItsLength) {
    content_.Write("sounds/Tune.json", kTune);
    content_.Write("sounds/Beep.json", kBeep);
    for (const char* path : {"sounds/Tune", "sounds/Beep"}) {
        auto sound = Resources::Load<SynthSound>(path);
        ASSERT_TRUE(sound) << path;
        EXPECT_EQ(SynthRenderer::Frames(*sound), SynthRenderer::Render(*sound, path).frames()) << path;
    }
    const std::uint64_t key = SynthCache::KeyOf(kTune);
    const auto file = SynthCache::PathOf(key);
    const PcmBuffer expected = SynthRenderer::Render(*Resources::Load<SynthSound>("sounds/Tune"), "sounds/Tune.json");

    // Loaded before anything rendered it: the length only, nothing written.
    auto clip = Resources::Load<AudioClip>("sounds/Tune");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_EQ(clip->samples(), expected.frames());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(SynthCache::Peek(key));

    // Rendered ahead; playing it meanwhile waits for that rendering rather than making another.
    SynthCache::Prepare(kTune, "sounds/Tune.json");
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()), expected.samples);
    SynthCache::FinishRenderingAhead();
    EXPECT_EQ(SynthCache::renderingAhead(), 0u);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto peeked = SynthCache::Peek(key);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->frames, expected.frames());
    EXPECT_EQ(peeked->channels, 1);

    // A file that is not a rendering is not believed.
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, std::string(4096, 'x')));
    EXPECT_FALSE(SynthCache::Peek(key));
    Resources::Clear();
    auto again = Resources::Load<AudioClip>("sounds/Tune");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples(), expected.frames());
    EXPECT_EQ(std::vector<float>(again->data().begin(), again->data().end()), expected.samples);
}

}  // namespace
}  // namespace eng::test
