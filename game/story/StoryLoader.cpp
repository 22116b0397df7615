/*
 * Prepares what a story is played with and stores it in the GameController passed in; the loader
 * keeps no state of its own. LoadStoryDataAsynch is the main path: it makes sure a current story
 * exists, loads the doll, fills the book with the story's wardrobe and moves the camera, or
 * restores the home screen when there is no story. LoadStory and LoadStoryHalloween replace the
 * stage and reset the step and photo flag for a new run.
 */
#include "game/story/StoryLoader.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "game/story/StoryStageShared.h"
#include "sdk/Mediation/MediationManager.h"

using TallowindSDK::MediationManager;

// Takes the reference itself, so the caller's field is emptied along with the instance. An empty
// field is accepted, which lets the loaders call this without checking.
void StoryLoader::DestroyStory(eng::Ref<StoryData>& story) {
    if (StoryData* s = story.get()) eng::Destroy(s->gameObject());
    story.reset();
}

StoryData* StoryLoader::SpawnStory(GameController& g, std::string_view path, const eng::Vector3& position) {
    StoryData* story = StoryData::Spawn(path, position, g.transform());
    if (story) story->transform()->SetPosition(position);
    return story;
}

// A test story set on the controller wins over the story id. The old current and next stories go
// first, so a failed load leaves _currentStory empty, while the banner, goal text and step are
// still updated.
void StoryLoader::LoadStory(GameController& g) {
    DestroyStory(g._currentStory);
    DestroyStory(g._nextStory);
    if (g._testStory) {
        eng::GameObject* go =
            eng::Instantiate(g._testStory, GameController::STORY_POS, eng::Quaternion(1, 0, 0, 0), g.transform());
        StoryData* story = go ? go->GetComponent<StoryData>() : nullptr;
        // An instance without StoryData could not be reached through _currentStory, so it is
        // destroyed here instead of staying in the scene.
        if (go && !story) {
            eng::Log::Error("TW Error: the test story has no StoryData at its root");
            eng::Destroy(go);
        }
        g._currentStory = story;
    } else {
        g._currentStory = SpawnStory(g, StoryData::StoryPath(GameController::GetStoryId()), GameController::STORY_POS);
    }
    if (!g._currentStory) eng::Log::Error("TW Error: no story for level {}", UserData::CurrentLevel());
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowBanner(true, false);
    g.ChangeTextGoalLanguage();
    if (StoryData* story = g._currentStory.get()) {
        story->transform()->SetParent(g.transform());
        story->transform()->SetPosition(GameController::STORY_POS);
    }
    g._currentStep = 1;
    g.photoStarted_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->StopCheckConnection();
}

// Afterwards _currentStoryHalloween and _currentStory refer to the same instance, which is what
// LoadStoryDataAsynch tests to avoid loading it twice. The regular stage is destroyed only once
// the new one exists.
void StoryLoader::LoadStoryHalloween(GameController& g) {
    DestroyStory(g._currentStoryHalloween);
    eng::Log::Info("{}", GameController::LOG_LOAD_HALLOWEEN);
    StoryData* story = SpawnStory(g, StoryData::HALLOWEEN_STORY_PATH, GameController::STORY_POS);
    g._currentStoryHalloween = story;
    if (!story) return;  // the regular story stays current; Spawn has said why
    // The regular story the diary shows is reloaded when the event story ends; its pages live in
    // the diary, so only its stage goes.
    if (g._currentStory.get() != story) DestroyStory(g._currentStory);
    g._currentStory = story;
    g._currentStep = 1;
    g.photoStarted_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->StopCheckConnection();
}

// The previous doll is removed before anything is checked, so each early return leaves
// _currentModel empty.
void StoryLoader::LoadModel(GameController& g) {
    if (ModelController* doll = g._currentModel.get()) eng::Destroy(doll->gameObject());
    g._currentModel.reset();
    if (g._listModel.empty()) {
        eng::Log::Error("TW Error: the story controller has no doll templates");
        return;
    }
    int index = UserData::ModelIndex();
    // A stored index outside the list falls back to 0: with three templates, 5 or -1 gives the
    // first doll. The empty list was ruled out above, so index 0 exists.
    if (index < 0 || index >= static_cast<int>(g._listModel.size())) {
        eng::Log::Error("TW Error: doll {} is not among the {} dolls; the first one is used", index,
                        g._listModel.size());
        index = 0;
    }
    eng::GameObject* go = eng::Instantiate(g._listModel[static_cast<std::size_t>(index)],
                                           GameController::DOLL_SPAWN_POS, eng::Quaternion(1, 0, 0, 0));
    ModelController* doll = go ? go->GetComponent<ModelController>() : nullptr;
    if (!doll) {
        eng::Log::Error("TW Error: doll template {} could not be made", index);
        if (go) eng::Destroy(go);
        return;
    }
    doll->transform()->SetPosition(GameController::DOLL_SPAWN_POS);
    doll->transform()->SetLocalScale(eng::Vector3(Configs::MODEL_SCALE));
    // The doll is tied to the book here, before LoadStoryDataAsynch fills that book with the
    // story's sets.
    doll->SetupBook(g._fashionBook.get());
    g._currentModel = doll;
}

// The routine holds the controller by reference, so the controller must outlive it.
eng::Routine StoryLoader::LoadStoryDataAsynch(GameController& g) {
    // The event story was loaded when it was entered; a fresh instance only if that one is gone.
    const bool eventReady = g._currentStoryHalloween && g._currentStory.get() == g._currentStoryHalloween.get();
    // The event story is reloaded unless it is both alive and current; a regular story is kept
    // whenever one is already there.
    if (g.IsHalloweenStory) {
        if (!eventReady) LoadStoryHalloween(g);
    } else if (!g._currentStory)
        LoadStory(g);
    StoryData* story = g._currentStory.get();
    if (!story) {
        // Nothing to play: the home screen comes back as it was.
        eng::Log::Error("TW Error: the story of level {} cannot be played; back to the home screen",
                        UserData::CurrentLevel());
        // Clearing the flag makes the next attempt take the regular branch above instead of asking
        // for the event story again.
        g.IsHalloweenStory = false;
        if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(false);
        if (DiaryController* diary = g._diaryBook.get()) {
            diary->gameObject()->SetActive(true);
            diary->EnableContinueStory(true);
        }
        g.ActiveFrameBattle(true);
        if (GameManager* gm = GameManager::Instance()) {
            gm->IsShowMrec = true;
            gm->IsHome(true);
        }
        g.ShowMrec(true);
        co_return;
    }
    LoadModel(g);
    if (ObjectsManager* effects = ObjectsManager::Instance()) effects->RandomizeHandTexture();
    // The book is activated before its content is set up. The diary is hidden in both branches, so
    // a missing book does not leave it on screen.
    if (BookController* book = g._fashionBook.get()) {
        book->gameObject()->SetActive(true);
        story_stage::SetShown(g._diaryBook, false);
        book->InitBookContent(story->WearableSets(), true, false);
    } else {
        eng::Log::Error("TW Error: the story controller has no story book");
        story_stage::SetShown(g._diaryBook, false);
    }
    g.LogStartLevelEvent();
    story_stage::MoveCamera(GameController::CAM_STORY_POS);
    co_await eng::WaitForSeconds(0);
}
