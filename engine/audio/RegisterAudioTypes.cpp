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
#include "engine/audio/SynthSound.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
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
        : sound_(std::move(sound)), text_(std::move(text)), source_(std::move(source)) {}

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
    bool done_ = false;
};

// A synth description is a SynthSound record; the clip is its rendering.
std::shared_ptr<Asset> LoadSynth(const Resources::Request& request) {
    std::shared_ptr<SynthSound> sound = Resources::Load<SynthSound>(request.path);
    if (!sound) {
        Log::Error("audio: '{}' could not be read as a synth description; using a silent clip", request.path);
        return AudioClip::Silent(request.path);
    }
    std::string text = FileUtil::ReadFile(request.file).value_or("");
    std::string source = request.path + ".json";
    PcmBuffer pcm = AudioCodec::ToMixFormat(SynthCache::Render(*sound, text, source));
    if (pcm.seconds() < AudioClip::kOnDemandSeconds) return std::make_shared<AudioClip>(std::move(pcm), request.path);
    // The rendering is in the sound cache now: the clip keeps only its length until it is played.
    return AudioClip::OnDemand(request.path, pcm.frames(), pcm.channels,
                               [sound = std::shared_ptr<const SynthSound>(sound), text = std::move(text),
                                source = std::move(source)]() -> std::unique_ptr<SampleSource> {
                                   return std::make_unique<CachedSynth>(sound, text, source);
                               });
}

// Every synth description a scene names, directly or through the prefabs it names, rendered
// into the cache on the loading thread.
class SoundPreparer {
public:
    explicit SoundPreparer(std::filesystem::path root) : root_(std::move(root)) {}

    void Walk(const nlohmann::ordered_json& j, int depth) {
        if (j.is_object() || j.is_array()) {
            for (const auto& v : j) Walk(v, depth);
        } else if (j.is_string()) {
            Visit(j.get_ref<const std::string&>(), depth);
        }
    }

private:
    static constexpr int kMaxDepth = 8;

    void Visit(const std::string& value, int depth) {
        if (depth > kMaxDepth || value.empty() || value.size() > 200 || !seen_.insert(value).second) return;
        const std::optional<std::string> path = Resources::NormalizePath(value);
        if (!path) return;
        const std::filesystem::path file = root_ / (*path + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return;
        const std::optional<std::string> text = FileUtil::ReadFile(file);
        if (!text) return;
        if (text->find(R"("SynthSound")") != std::string::npos) {
            SynthCache::Prepare(*text, *path + ".json");
            return;
        }
        auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!doc.is_discarded()) Walk(doc, depth + 1);
    }

    std::filesystem::path root_;
    std::set<std::string> seen_;
};

}  // namespace

void RegisterAudioTypes() {
    ContentSceneLoader::AddPrepareStep(
        "sounds",
        [](const std::filesystem::path& root, const nlohmann::ordered_json& doc) { SoundPreparer(root).Walk(doc, 0); });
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
