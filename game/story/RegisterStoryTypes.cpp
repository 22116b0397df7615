/*
 * Registers the story-mode components with the engine's component registry, then lets the story
 * effects register themselves.
 */
#include "game/story/RegisterStoryTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/FlipMechanic.h"
#include "game/story/PaperTear.h"
#include "game/story/ScriptedItem.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "game/story/StoryEffects.h"

// A new story component needs its own line here. PathData and ScriptedEvent are plain structs that
// their owners' fields describe, not components, so they are not in this list.
void RegisterStoryTypes() {
    eng::ComponentRegistry::RegisterComponent<StoryData>();
    eng::ComponentRegistry::RegisterComponent<ScriptedItem>();
    eng::ComponentRegistry::RegisterComponent<FlipMechanic>();
    eng::ComponentRegistry::RegisterComponent<DiaryController>();
    eng::ComponentRegistry::RegisterComponent<DiaryPage>();
    eng::ComponentRegistry::RegisterComponent<FillText>();
    eng::ComponentRegistry::RegisterComponent<SelectModel>();
    eng::ComponentRegistry::RegisterComponent<PaperTear>();
    RegisterStoryEffects();
}
