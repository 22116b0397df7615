#pragma once

#include "engine/core/Routine.h"

class GameController;

// The diary at both ends of a story: rebuilt on the home screen with the current level's story,
// brought up with the finished story's pages, the level won, and turned to the next story (or,
// after the event story, back to the main book).
class DiaryStage {
public:
    static void LoadStoryDiary(GameController& g);
    static void LoadStoryDiaryHalloween(GameController& g);
    static void DoneStory(GameController& g);
    static void InitDiary(GameController& g);
    static void InitDiaryHalloween(GameController& g);
    static void PrepareNextStory(GameController& g);
    static eng::Routine ShowNextStory(GameController& g);
    static eng::Routine ShowNextStoryHalloween(GameController& g);
};
