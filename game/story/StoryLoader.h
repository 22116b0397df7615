#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string_view>

class GameController;
class StoryData;

// Loading what a story plays with: the story of the current level (or the event story, or the
// scene's test story), the chosen doll, and the book filled with the story's sets.
class StoryLoader {
public:
    static void LoadStory(GameController& g);
    static void LoadStoryHalloween(GameController& g);
    static void LoadModel(GameController& g);
    // Loads the story to play and brings up the book; without one the home screen comes back.
    static eng::Routine LoadStoryDataAsynch(GameController& g);
    // Puts a story instance under the controller at `position`; null when it cannot be loaded.
    static StoryData* SpawnStory(GameController& g, std::string_view path, const eng::Vector3& position);
    static void DestroyStory(eng::Ref<StoryData>& story);
};
