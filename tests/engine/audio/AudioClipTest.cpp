/*
 * Checks that sound files of several formats turn into clips at the mixer's sample rate, and that
 * unreadable ones turn into silent clips. Known sine tones are encoded, written to a temporary
 * folder and loaded back; length, peak and zero crossings then show whether time, loudness and
 * pitch survived. WAV bytes come from the engine's encoder or, for 8-bit and cut-off files, from a
 * small writer here. Ogg input depends on an encoder library that may be absent, so that test can
 * skip itself.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCodec.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/engine/audio/OggFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace eng::test {
namespace {

// Appends the lowest `bytes` bytes of v, least significant first, as WAV headers store numbers.
// For example 44100, which is 0xAC44, in four bytes becomes 44 AC 00 00.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAV file around raw sample bytes, for layouts our own encoder does not write.
std::string RawWav(int bits, int channels, int rate, const std::string& data) {
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    Put(out, 36 + static_cast<std::uint32_t>(data.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    // Format 1 is uncompressed PCM. The fields that follow have a fixed order: channels, rate,
    // bytes per second, bytes per frame, bits per sample.
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

// Unsigned 8-bit samples of a sine, amplitude 0.5.
std::string Sine8Bit(double hz, int rate, double seconds) {
    std::string data;
    for (float v : Sine(hz, seconds, rate, 1, 0.5f).samples)
        data.push_back(static_cast<char>(std::lround(128 + 127 * v)));
    return data;
}

// One input file and what its clip must measure. A sine crosses zero twice per cycle, so 1000 Hz
// for 0.5 s gives 1000 crossings; a wrong resampling ratio would show in the length or here.
// rightSilent matters for two-channel clips only.
struct WavCase {
    const char* name;
    std::string bytes;
    int channels;
    double seconds;
    float leftPeak;
    int leftCrossings;
    bool rightSilent;
};

TEST(AudioClipTest, WavFilesLoadAtTheMixerRate) {
    Engine engine;
    TempFolder dir;
    const WavCase cases[] = {
        {"stereo44k", AudioCodec::EncodeWav(Sine(1000, 0.5, 44100, 2, 0.5f)), 2, 0.5, 0.5f, 1000, true},
        {"mono48k", AudioCodec::EncodeWav(Sine(440, 0.25, 48000, 1, 0.8f)), 1, 0.25, 0.8f, 220, false},
        {"sine8bit", RawWav(8, 1, 8000, Sine8Bit(500, 8000, 0.25)), 1, 0.25, 0.5f, 250, false},
        // Four channels are mixed down to two.
        {"quad16bit", AudioCodec::EncodeWav(Sine(500, 0.2, 22050, 4, 0.5f)), 2, 0.2, 0.25f, 200, false},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::LoadFile(dir.Write(std::string(c.name) + ".wav", c.bytes));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->length(), c.seconds, 0.002);
        // samples() counts frames, so the interleaved data holds that many values for each
        // channel.
        EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(clip->samples() * clip->channels()));
        float left = 0, right = 0;
        for (std::int64_t i = 0; i < clip->samples(); ++i) {
            // Samples are interleaved, so the left channel is every c.channels-th value. The quad
            // case reaches this loop as stereo, with its 0.5 tone down to 0.25.
            left = std::max(left, std::abs(clip->data()[static_cast<std::size_t>(i * c.channels)]));
            if (c.channels == 2) right = std::max(right, std::abs(clip->data()[static_cast<std::size_t>(i * 2 + 1)]));
        }
        EXPECT_NEAR(left, c.leftPeak, 0.06f);
        if (c.rightSilent) {
            EXPECT_LT(right, 1e-3f);
        }
        EXPECT_NEAR(Crossings(clip->data(), c.channels), c.leftCrossings, 4);
    }

    // Already at the mixer rate: the samples come back as written, to 16-bit precision.
    const PcmBuffer exact = Sine(440, 0.1, 48000, 1, 0.8f);
    auto clip = AudioClip::LoadFile(dir.Write("exact.wav", AudioCodec::EncodeWav(exact)));
    ASSERT_EQ(clip->samples(), exact.frames());
    // The tolerance is about three 16-bit steps of 1/32768, too tight for samples that were
    // shifted or filtered on the way.
    for (std::size_t i = 0; i < exact.samples.size(); ++i) ASSERT_NEAR(clip->data()[i], exact.samples[i], 1e-4f) << i;
}

TEST(AudioClipTest, OggVorbisFilesDecode) {
    OggFixture ogg;
    if (!ogg.available()) GTEST_SKIP() << "libvorbisenc is not installed; cannot make an Ogg fixture";
    Engine engine;
    TempFolder dir;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        auto bytes = ogg.Encode(Sine(440, 1.0, 44100, channels, 0.5f));
        ASSERT_TRUE(bytes);
        auto clip = AudioClip::LoadFile(dir.Write("tone.ogg", *bytes));
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_NEAR(clip->length(), 1.0, 0.003);
        EXPECT_TRUE(clip->streamed()) << "a voice is decoded when it plays";
        // This must come before the first call of data(), which decodes the clip. The length above
        // was known without any decoding.
        EXPECT_EQ(clip->decodedFrames(), 0);
        EXPECT_NEAR(Peak(clip->data()), 0.5f, 0.06f);
        EXPECT_NEAR(Crossings(clip->data(), channels), 880, 8);
        // Reading the data for the two checks above has decoded the whole clip.
        EXPECT_EQ(clip->decodedFrames(), clip->samples());
    }
}

TEST(AudioClipTest, BrokenFilesGiveASilentClipAndALogLine) {
    Engine engine;
    TempFolder dir;
    OggFixture ogg;
    // Without the encoder the case falls back to the bare four-byte marker, so it still runs as a
    // broken file.
    std::string truncatedOgg = "OggS";
    if (auto bytes = ogg.Encode(Sine(440, 0.5, 44100, 1, 0.5f))) truncatedOgg = bytes->substr(0, 60);
    struct Broken {
        const char* file;
        std::string bytes;
    };
    // The header-only file is cut after 20 bytes, just past the format chunk's size, so none of
    // the format fields are present.
    const Broken cases[] = {
        {"garbage.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk"},
        {"empty.wav", ""},
        {"text.wav", "just some words"},
        {"header-only.wav", RawWav(16, 2, 44100, "").substr(0, 20)},
        {"garbage.ogg", "OggS\x00\x02 this is not vorbis at all"},
        {"empty.ogg", ""},
        {"truncated.ogg", truncatedOgg},
        {"song.mp3", "ID3\x03\x00"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.file);
        Log::Capture log;
        auto clip = AudioClip::LoadFile(dir.Write(c.file, c.bytes));
        // Callers get a clip even for a broken file, so they can play it without checking for
        // null.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), 0);
        EXPECT_EQ(clip->length(), 0.0);
        // The file must be named in exactly one line, so a failure is not reported again at
        // another level.
        EXPECT_EQ(log.Count(c.file), 1u);
        EXPECT_TRUE(log.ContainsPart("using a silent clip"));
    }
    Log::Capture log;
    auto missing = AudioClip::LoadFile(dir.path() / "missing.wav");
    EXPECT_EQ(missing->samples(), 0);
    EXPECT_TRUE(log.ContainsPart("cannot read"));
}

}  // namespace
}  // namespace eng::test
