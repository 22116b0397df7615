/*
 * Takes a GameController through the diary's part of a level, with all state kept on the
 * controller passed in. Loading puts the current story's pages in the book, DoneStory sets the
 * book up for writing, PrepareNextStory records the result and spawns the next story, and
 * ShowNextStory turns the leaf and removes the finished one. PrepareNextStory has to run before
 * ShowNextStory, which needs _nextStory. Event stories use _diaryNoel and end by going back to the
 * main book without a page turn.
 */
#include "game/story/DiaryStage.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/UIManager.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "game/story/StoryLoader.h"

// The story is loaded first because the diary's pages come from it.
void DiaryStage::LoadStoryDiary(GameController& g) {
    StoryLoader::LoadStory(g);
    if (StoryData* story = g._currentStory.get()) story->ShowUnlocked();
    g.transform()->SetPosition({0, 0, 0});
    const StoryData* story = g._currentStory.get();
    if (g.IsHalloweenStory) {
        if (DiaryController* noel = g._diaryNoel.get()) {
            noel->gameObject()->SetActive(true);
            if (story) noel->InitDiary(story->GetPageData());
            noel->EnableContinueStory(true);
        }
    }
    if (DiaryController* diary = g._diaryBook.get()) {
        diary->gameObject()->SetActive(true);
        if (story) diary->InitDiary(story->GetPageData());
        // Must follow InitDiary, which ends by switching the continue control off.
        diary->EnableContinueStory(true);
    } else {
        eng::Log::Error("TW Error: the story controller has no diary");
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    // Cleared last: EnableContinueStory above still has to see the flag, as it leaves the camera
    // and the continue control alone during a skip. Later calls then behave normally.
    g.IsSkip = false;
}

// Here only the event diary receives the pages; the order of InitDiary, EnableContinueStory and
// the IsSkip reset matters as in LoadStoryDiary.
void DiaryStage::LoadStoryDiaryHalloween(GameController& g) {
    StoryLoader::LoadStoryHalloween(g);
    StoryData* story = g._currentStory.get();
    if (story) story->ShowUnlocked();
    g.ActiveDiaryBook(true);
    if (DiaryController* noel = g._diaryNoel.get()) {
        if (story) noel->InitDiary(story->GetPageData());
        noel->EnableContinueStory(true);
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    g.IsSkip = false;
}

// Places the diary for writing and then fills it. An event story has its own spot, so the main
// camera and the story object are moved there too.
void DiaryStage::DoneStory(GameController& g) {
    StoryData* story = g._currentStory.get();
    if (g.IsHalloweenStory) {
        if (DiaryController* noel = g._diaryNoel.get())
            noel->transform()->SetPosition(GameController::HALLOWEEN_DIARY_POS);
        if (const CameraController* cameras = CameraController::Instance()) {
            if (eng::Camera* cam = cameras->MainCam()) cam->transform()->SetPosition(GameController::HALLOWEEN_CAM_POS);
        }
        if (story) story->transform()->SetPosition(GameController::HALLOWEEN_STORY_POS);
        InitDiaryHalloween(g);
        return;
    }
    if (DiaryController* diary = g._diaryBook.get()) diary->transform()->SetPosition(GameController::DIARY_WRITE_POS);
    InitDiary(g);
}

void DiaryStage::InitDiary(GameController& g) {
    DiaryController* diary = g._diaryBook.get();
    if (!diary) {
        eng::Log::Error("TW Error: the story controller has no diary");
        return;
    }
    diary->gameObject()->SetActive(true);
    g.transform()->SetPosition({0, 0, 0});
    // No EnableContinueStory(true) follows, unlike when loading, so the continue control stays
    // hidden while the narration is written.
    if (const StoryData* story = g._currentStory.get()) diary->InitDiary(story->GetPageData());
}

void DiaryStage::InitDiaryHalloween(GameController& g) {
    g.ActiveDiaryBook(true);
    g.transform()->SetPosition({0, 0, 0});
    DiaryController* noel = g._diaryNoel.get();
    if (!noel) {
        eng::Log::Error("TW Error: the story controller has no event diary");
        return;
    }
    if (const StoryData* story = g._currentStory.get()) noel->InitDiary(story->GetPageData());
}

// Reached from DiaryController::ContinueStory once the hand is back at rest. The level is read
// before it is raised, so finishing level 7 logs a win for 7 and stores 8. An event story leaves
// the stored level unchanged.
void DiaryStage::PrepareNextStory(GameController& g) {
    const int level = UserData::CurrentLevel();
    g.LogWinLevelEvent(level);
    if (!g.IsHalloweenStory) UserData::CurrentLevel(UserData::Added(level, 1, "level"));
    // A next story left from an earlier call is removed first, so two never stand side by side.
    // The new one is spawned at an offset, as the current story is still in place.
    StoryLoader::DestroyStory(g._nextStory);
    g._nextStory = StoryLoader::SpawnStory(g, StoryData::StoryPath(GameController::GetStoryId()),
                                           GameController::STORY_POS + GameController::NEXT_STORY_OFFSET);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowStoryComplete();
    else
        eng::Log::Error("TW Error: no home screen to show the story-complete popup");
}

// Runs over several frames and uses `g` throughout, so the controller must outlive the routine.
eng::Routine DiaryStage::ShowNextStory(GameController& g) {
    co_await eng::NextFrame();
    StoryData* current = g._currentStory.get();
    StoryData* next = g._nextStory.get();
    if (current) current->SetUpFlipDiary(false);
    if (next) next->SetUpFlipDiary(true);
    co_await eng::WaitForSeconds(GameController::FLIP_SETUP_WAIT);
    DiaryController* diary = g._diaryBook.get();
    // Read again because the story may have been destroyed during the wait, leaving the earlier
    // pointer stale.
    next = g._nextStory.get();
    // The error message subtracts one because PrepareNextStory has already raised the level: after
    // finishing 7 the stored value is 8, and 7 is reported.
    if (diary && next) {
        diary->ShowNextStory(next->GetPageData());
    } else {
        // Nothing to turn to: the diary stays on the finished story and the home screen comes back.
        eng::Log::Error("TW Error: no next story to turn the diary to; the diary stays on level {}",
                        UserData::CurrentLevel() - 1);
        // Without a turn ShowHomeLater never starts, so the home controls and the battle frame are
        // brought back here.
        if (diary) diary->EnableContinueStory(true);
        g.ActiveFrameBattle(true);
    }
    // The finished story is destroyed only after this wait, since its right page supplies the
    // picture on the turning leaf.
    co_await eng::WaitForSeconds(GameController::FLIP_WAIT);
    if (StoryData* n = g._nextStory.get()) n->ShowUnlockEffect();
    if (GameManager* gm = GameManager::Instance()) gm->CheckNotiDollHouse();
    StoryLoader::DestroyStory(g._currentStory);
    if (GameManager* gm = GameManager::Instance()) gm->IsHome(true);
    g.ShowMrec(true);
    // Once the finished story's objects are gone, its art is held by nothing.
    co_await eng::NextFrame();
    eng::Resources::UnloadUnused();
}

eng::Routine DiaryStage::ShowNextStoryHalloween(GameController& g) {
    co_await eng::NextFrame();
    // The slot is cleared before the home state is switched on, so nothing run from there finds
    // the finished event story as the current one.
    g._currentStory.reset();
    if (GameManager* gm = GameManager::Instance()) gm->IsHome(true);
    g.ShowMrec(true);
    if (UIManager* ui = UIManager::Instance()) ui->BackToMainBook();
}
