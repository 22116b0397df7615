// Audio costs: speaking a line with espeak-ng, and one frame's mix of many sources.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VoiceSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

// About ten seconds at the calm default rate.
constexpr const char* kLine =
    "Once upon a time, a girl found an old diary in the attic. Its pages were full of paper "
    "dresses and ribbons, and every page told the story of a party.";

// Each iteration renders the whole line afresh. A failed render marks the benchmark as skipped and
// has to leave the loop by itself. The audio_s counter holds the length of the last clip, to set
// against the time it took.
void BM_VoiceLine10s(benchmark::State& state) {
    eng::Log::SetMinimumStderrLevel(eng::LogLevel::Error);
    double seconds = 0;
    for (auto _ : state) {
        std::string error;
        auto pcm = eng::VoiceSynth::Render(kLine, "en", {}, error);
        if (!pcm) {
            state.SkipWithError(error.c_str());
            return;
        }
        seconds = pcm->seconds();
        benchmark::DoNotOptimize(pcm->samples.data());
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_VoiceLine10s)->Unit(benchmark::kMillisecond);

// Samples are interleaved, with the same value for each channel, so two seconds of stereo hold
// four times kSampleRate floats. The 0.1 amplitude leaves headroom: 16 sources at volume 0.5 add
// up to 0.8 at most.
std::shared_ptr<eng::AudioClip> Tone(double hz, int channels, double seconds) {
    eng::PcmBuffer pcm{{}, channels, eng::AudioClip::kSampleRate};
    const auto frames = static_cast<std::size_t>(seconds * eng::AudioClip::kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * hz * i / eng::AudioClip::kSampleRate));
        for (int c = 0; c < channels; ++c) pcm.samples.push_back(v);
    }
    return std::make_shared<eng::AudioClip>(std::move(pcm), "tone");
}

// One 60 fps frame with 16 looping sources: mono and stereo, some at other pitches.
void BM_Mix16SourcesOneFrame(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::FixedStepClock>(1.0 / 60));
    for (int i = 0; i < 16; ++i) {
        auto* source = eng::GameObject::Create("source")->AddComponent<eng::AudioSource>();
        // Source 3, for example, is a stereo tone of 340 Hz played at pitch 1.25. The pitched
        // sources all have odd numbers and so are all stereo.
        source->SetClip(Tone(220.0 + 40 * i, 1 + i % 2, 2.0));
        source->SetLoop(true);
        source->SetVolume(0.5f);
        if (i % 4 == 3) source->SetPitch(1.25f);
        source->Play();
    }
    // One untimed frame, so that first-frame work stays out of the measurement.
    engine.Frame();
    for (auto _ : state) {
        engine.Frame();
        benchmark::DoNotOptimize(eng::AudioMixer::Get().lastFrame().data());
    }
    // Counts output frames per source; the extra input read at the higher pitch is not included.
    state.SetItemsProcessed(state.iterations() * 16 * (eng::AudioClip::kSampleRate / 60));
}
BENCHMARK(BM_Mix16SourcesOneFrame);

}  // namespace
