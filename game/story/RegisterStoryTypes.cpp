/*
 * Makes the story components known to the engine's component registry, registers the story effects
 * and adds a hint naming content for the main scene to prepare. The hint is a callback, so its
 * paths are worked out when it is called, not at registration.
 */
#include "game/story/RegisterStoryTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentSceneLoader.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/CollectionDataSO.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryPage.h"
#include "game/story/FillText.h"
#include "game/story/FlipMechanic.h"
#include "game/story/PaperTear.h"
#include "game/story/ScriptedItem.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "game/story/StoryEffects.h"

#include <string>
#include <vector>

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
    // The main scene's first frame loads the player's story and the collections by name; they
    // are read on the loading thread with the scene's own files.
    eng::ContentSceneLoader::AddPrepareHint("story", [](const eng::SceneInfo& scene) -> std::vector<std::string> {
        // Any other scene gets an empty list and so prepares nothing for the story.
        if (scene.buildIndex != static_cast<int>(Configs::SCENE_INDEX::MAIN)) return {};
        // The level is read at the time of the call and mapped to its story id, so the path
        // follows the player's progress.
        return {StoryData::StoryPath(GameManager::StoryIdOfLevel(UserData::CurrentLevel())),
                CollectionDataSO::LIST_PATH};
    });
}
