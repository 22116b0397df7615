#include "engine/audio/RegisterAudioTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentSceneLoader.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCodec.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SampleSource.h"
#include "engine/audio/SynthCache.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <string>

namespace eng {

namespace {

std::shared_ptr<Asset> LoadSoundFile(const Resources::Request& request) {
    return AudioClip::LoadFile(request.file, request.path);
}

// A long synthesized sound (music) read back from the sound cache when it is played.
class CachedSynth final : public SampleSource {
public:
    CachedSynth(std::shared_ptr<const SynthSound> sound, std::string text, std::string source)
        : sound_(std::move(sound)),
          text_(std::move(text)),
          source_(std::move(source)),
          key_(SynthCache::KeyOf(text_)) {}

    bool Ready() const override { return !SynthCache::RenderingAhead(key_); }

    bool ReadTo(std::vector<float>& out, std::int64_t) override {
        if (done_) return false;
        done_ = true;
        const PcmBuffer pcm = AudioCodec::ToMixFormat(SynthCache::Render(*sound_, text_, source_));
        out.insert(out.end(), pcm.samples.begin(), pcm.samples.end());
        return false;
    }

private:
    std::shared_ptr<const SynthSound> sound_;
    std::string text_;
    std::string source_;
    std::uint64_t key_;
    bool done_ = false;
};

// A synth description is a SynthSound record; the clip is its rendering.
std::shared_ptr<Asset> LoadSynth(const Resources::Request& request) {
    std::shared_ptr<SynthSound> sound = Resources::Load<SynthSound>(request.path);
    if (!sound) {
        Log::Error("audio: '{}' could not be read as a synth description; using a silent clip", request.path);
        return AudioClip::Silent(request.path);
    }
    const auto prepared = request.Prepared<ContentReferences::File>();
    std::string text = prepared && prepared->text ? *prepared->text : FileUtil::ReadFile(request.file).value_or("");
    std::string source = request.path + ".json";
    // The rendering is in the sound cache: a long one is read only when it is played.
    auto onDemand = [&](std::int64_t frames, int channels) {
        return AudioClip::OnDemand(request.path, frames, channels,
                                   [sound = std::shared_ptr<const SynthSound>(sound), text = std::move(text),
                                    source = std::move(source)]() -> std::unique_ptr<SampleSource> {
                                       return std::make_unique<CachedSynth>(sound, text, source);
                                   });
    };
    // The mixer's own rate and channels: a cached rendering of that shape plays as it is.
    if (const auto held = SynthCache::Peek(SynthCache::KeyOf(text));
        held && held->sampleRate == AudioClip::kSampleRate && held->seconds() >= AudioClip::kOnDemandSeconds)
        return onDemand(held->frames, held->channels);
    // Not rendered yet (or being rendered ahead): a long one is made when it first plays.
    if (const std::int64_t frames = SynthRenderer::Frames(*sound);
        static_cast<double>(frames) / AudioClip::kSampleRate >= AudioClip::kOnDemandSeconds)
        return onDemand(frames, 1);
    PcmBuffer pcm = AudioCodec::ToMixFormat(SynthCache::Render(*sound, text, source));
    if (pcm.seconds() < AudioClip::kOnDemandSeconds) return std::make_shared<AudioClip>(std::move(pcm), request.path);
    return onDemand(pcm.frames(), pcm.channels);
}

// Every synth description a scene names, directly or through the prefabs it names, rendered
// into the cache on loading threads, a few sounds at a time.
constexpr int kSoundThreads = 3;

void PrepareSounds(const std::filesystem::path&, const std::vector<ContentReferences::File>& files) {
    std::vector<const ContentReferences::File*> sounds;
    for (const ContentReferences::File& f : files) {
        if (f.text && f.text->find(R"("SynthSound")") != std::string::npos) sounds.push_back(&f);
    }
    ParallelFor(sounds.size(), kSoundThreads, [&](std::size_t i) {
        try {
            SynthCache::Prepare(*sounds[i]->text, sounds[i]->path);
        } catch (const std::exception& e) {
            Log::Error("audio: rendering '{}' ahead failed: {}; it renders when loaded", sounds[i]->path, e.what());
        }
    });
}

}  // namespace

void RegisterAudioTypes() {
    ContentSceneLoader::AddPrepareStep("sounds", &PrepareSounds);
    RegisterAssetTypes();  // the .json record loader the synth descriptions go through
    ComponentRegistry::RegisterComponent<AudioSource>();
    ComponentRegistry::RegisterComponent<AudioListener>();
    ComponentRegistry::RegisterRecord<SynthSound>();
    Resources::RegisterLoader<AudioClip>(".wav", &LoadSoundFile);
    Resources::RegisterLoader<AudioClip>(".ogg", &LoadSoundFile);
    // Only for an AudioClip: asked for any asset, a .json file stays a prefab or a record.
    Resources::RegisterLoader(
        ".json", typeid(AudioClip), [](const std::type_info& t) { return t == typeid(AudioClip); }, &LoadSynth);
}

}  // namespace eng
