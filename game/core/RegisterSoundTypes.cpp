/*
 * Registers the engine's audio types first, then the game's sound manager that uses them.
 */
#include "game/core/RegisterSoundTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "game/core/SFXManager.h"

void RegisterSoundTypes() {
    eng::RegisterAudioTypes();
    eng::ComponentRegistry::RegisterComponent<SFXManager>();
}
