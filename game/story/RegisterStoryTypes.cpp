#include "game/story/RegisterStoryTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/story/ScriptedItem.h"
#include "game/story/StoryData.h"
#include "game/story/StoryEffects.h"

void RegisterStoryTypes() {
    eng::ComponentRegistry::RegisterComponent<StoryData>();
    eng::ComponentRegistry::RegisterComponent<ScriptedItem>();
    RegisterStoryEffects();
}
