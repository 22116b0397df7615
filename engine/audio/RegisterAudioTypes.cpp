#include "engine/audio/RegisterAudioTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

std::shared_ptr<Asset> LoadSoundFile(const Resources::Request& request) {
    return AudioClip::LoadFile(request.file, request.path);
}

// A synth description is a SynthSound record; the clip is its rendering.
std::shared_ptr<Asset> LoadSynth(const Resources::Request& request) {
    std::shared_ptr<SynthSound> sound = Resources::Load<SynthSound>(request.path);
    if (!sound) {
        Log::Error("audio: '{}' could not be read as a synth description; using a silent clip", request.path);
        return AudioClip::Silent(request.path);
    }
    return std::make_shared<AudioClip>(SynthRenderer::Render(*sound, request.path + ".json"), request.path);
}

}  // namespace

void RegisterAudioTypes() {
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
