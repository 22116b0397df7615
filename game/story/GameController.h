#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"
#include "game/story/ModelScreenShot.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Prefab;
class SpriteRenderer;
class Text;
class Texture;
}  // namespace eng
class BookController;
class DiaryController;
class DollHouseController;
class HandController;
class MakeupKit;
class ModelController;
class SelectModel;
class StoryData;
class UIManager;

// Runs story mode in the main scene: loads the story of the current level, brings up the doll,
// walks the player through dressing (the story book) and, from the second level on, makeup, has
// the dressed doll photographed, pastes the photograph into the story's stage, hands the finished
// stage to the diary, completes the level and turns the diary to the next story. Also the
// first-run doll selection hand-over, the Halloween event story, leaving to the home screen or to
// battle, and the analytics sent when a story starts and is won. Each stage is a part of its own
// (StoryLoader, MakeupStage, PhotoStage, PasteStage, DiaryStage, story_analytics); this class
// holds the story in play and moves it from stage to stage.
class GameController : public Singleton<GameController> {
    ENG_TYPE(GameController)
public:
    static constexpr eng::Vector3 STORY_POS{0.0f, 80.0f, -1.0f};
    // The pre-loaded next story sits this far along x from STORY_POS.
    static constexpr eng::Vector3 NEXT_STORY_OFFSET{100.0f, 0.0f, 0.0f};
    static constexpr eng::Vector3 CAM_STORY_POS{0.0f, 0.0f, Configs::CAM_Z};
    static constexpr eng::Vector3 DOLL_MAKEUP_POS{0.0f, -23.0f, 2.0f};
    // Where a loaded doll appears, and where it stands while dressed.
    static constexpr eng::Vector3 DOLL_SPAWN_POS{0.0f, 15.0f, 0.0f};
    static constexpr eng::Vector3 DOLL_DRESS_POS{0.0f, 15.5f, 0.0f};
    static constexpr float DOLL_MAKEUP_SCALE = 4.5f;
    static constexpr float SELECT_MOVE_TIME = 0.5f;
    static constexpr float DOLL_MOVE_TIME = 1.0f;
    static constexpr float MAKEUP_DELAY = 0.25f;
    static constexpr float HIDE_MAKEUP_TIME = 1.75f;
    static constexpr float SPLASH_TIME = 0.5f;
    static constexpr float PASTE_SCALE = 0.75f;
    static constexpr float PASTE_TIME = 0.3f;
    static constexpr float HAND_TO_STORY_TIME = 0.5f;
    static constexpr float FLIP_SETUP_WAIT = 0.1f;
    static constexpr float FLIP_WAIT = 1.0f;
    static constexpr float DIARY_MOVE_TIME = 0.5f;
    static constexpr int FRAME_RATE = 60;

    // Event story and the diary positions used while it ends.
    static constexpr eng::Vector3 HALLOWEEN_DIARY_POS{-50.0f, 0.0f, 0.0f};
    static constexpr eng::Vector3 HALLOWEEN_CAM_POS{-50.0f, 0.0f, -65.0f};
    static constexpr eng::Vector3 HALLOWEEN_STORY_POS{-50.0f, -9.0f, 0.0f};
    static constexpr eng::Vector3 DIARY_WRITE_POS{0.0f, -9.0f, 0.0f};

    // Analytics texts ("{0}" = the level).
    static constexpr const char* EVENT_START_LEVEL = "start_level_{0}";
    static constexpr const char* EVENT_START_STORY = "Start_story_{0}";
    static constexpr const char* EVENT_WIN_LEVEL = "win_level_{0}";
    static constexpr const char* EVENT_COMPLETED_LEVEL = "completed_level_{0}";
    static constexpr const char* EVENT_FINISH_STORY = "Finish_story_{0}";
    static constexpr std::string_view EVENT_FINISH_HALLOWEEN = "Finish_story_Halloween";
    static constexpr std::string_view EVENT_CHOOSE_DOLL = "Step_Choose_Doll";
    static constexpr std::string_view EVENT_FAVOR_STORY = "Favor_story";
    static constexpr std::string_view LOG_LOAD_HALLOWEEN = "load Story Halloween";
    // Remote values of the rating prompt.
    static constexpr std::string_view RATING_POPUP = "rating_popup";
    static constexpr std::string_view RATING_LOCATION = "rating_location";
    // Levels up to which the level events go out: attribution and win, and start.
    static constexpr int ATTRIBUTION_MAX_LEVEL = 20;
    static constexpr int TRACKED_MAX_LEVEL = 100;
    // LastScene value of a story.
    static constexpr int SCENE_STORY = static_cast<int>(Configs::SCENE_INDEX::MAIN);

    void Fields(eng::FieldVisitor& v) override;

    // --- Accessors --------------------------------------------------------------------------
    ModelController* CurrentModel() const { return _currentModel.get(); }
    StoryData* CurrentStory() const { return _currentStory.get(); }
    StoryData* CurrentStoryHalloween() const { return _currentStoryHalloween.get(); }
    StoryData* NextStory() const { return _nextStory.get(); }
    BookController* FashionBook() const { return _fashionBook.get(); }
    DiaryController* DiaryBook() const { return _diaryBook.get(); }
    DiaryController* DiaryNoel() const { return _diaryNoel.get(); }
    class MakeupKit* MakeupKit() const {
        return _makeupKit.get();
    }
    HandController* Hand() const { return _hand.get(); }
    // The doll-selection stage's SelectModel, or null.
    class SelectModel* SelectModel() const;
    eng::GameObject* SelectModelObject() const { return _selectModel.get(); }
    const ModelScreenShot& GetModelScreenShot() const { return _modelScreenShot; }
    const std::vector<std::shared_ptr<eng::Prefab>>& ListModel() const { return _listModel; }
    int CurrentStep() const { return _currentStep; }
    // The photograph of the story in play has been started: the ending runs and wins the level.
    bool PhotoStarted() const { return photoStarted_; }
    // The story id of the current level (the level table of GameManager).
    static int GetStoryId();

    // --- Entering and leaving stories -------------------------------------------------------
    // First run: hides the doll house, opens the doll selection and shows the banner.
    void ShowSelectModel();
    // The selection's dialogue has ended: dressing starts with the chosen doll.
    void OnPlayerSelectDoll(ModelController* model);
    // Enters the story of the current level behind the splash.
    void OnSelectStory();
    // Enters the event story: loads it at once and, when it loaded, goes in behind the splash.
    // False (nothing changed, nothing entered) when the event story cannot be loaded.
    [[nodiscard]] bool OnLoadStoryHalloween();
    // The continue controls of the book and of the makeup kit: the next stage.
    void ProgressStory();
    // The makeup stage's back control: back to dressing, book and continue control up again.
    void BacktrackStep();
    // Rebuilds the home-screen diary with the current level's story (the story in play is gone).
    void LoadStoryDiary();
    void LoadStoryDiaryHalloween();
    void LoadStoryHalloween();
    // Abandons the story in play and shows the home screen.
    void BackToHome();
    // Leaves for the battle scene behind the splash.
    void OnEnterBattle();

    // A performer has finished its event: the doll selection's dialogue takes it while its
    // object is active, else the script of the current story.
    void CompleteScriptedEvent();

    // --- Show/hide --------------------------------------------------------------------------
    void ActiveDollHouse(bool isActive);
    void ActiveFrameBattle(bool isActive);
    void ActiveHandDiary(bool isActive);
    void ActiveDiaryBook(bool isActive);
    void MoveDiaryToPosY(float y, std::function<void()> callback);
    // The goal label in the current language (only with a label, active, and a story).
    void ChangeTextGoalLanguage();

    // --- Story ending -----------------------------------------------------------------------
    // The doll's photograph is ready: shown beside the medium rectangle, the doll hidden, and the
    // hand carries it into the stage.
    void SetModelScreenShot(std::shared_ptr<eng::Texture> texture);
    // The stage has been captured: the diary comes up with the story's pages.
    void DoneStory();
    void InitDiary();
    void InitDiaryHalloween();
    // The main diary back to the world origin.
    void ResetDiaryBook();
    // The narration is written (or the story skipped): the level is won and advanced, the next
    // story pre-loaded and the story-complete popup shown.
    void PrepareNextStory();
    // The story-complete popup has closed: the diary turns to the next story, or the event story
    // returns to the main book.
    void ProgressNextStory();

    // --- Analytics --------------------------------------------------------------------------
    void LogStartLevelEvent();
    // `level` is the level before it advances.
    void LogWinLevelEvent(int level);

    // The skip path is rebuilding the diary.
    bool IsSkip = false;
    // The event story is being played.
    bool IsHalloweenStory = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The stages work on the story in play held here.
    friend class StoryLoader;
    friend class MakeupStage;
    friend class PhotoStage;
    friend class PasteStage;
    friend class DiaryStage;

    void ShowMrec(bool isShow) const;
    // Leaves the home screen for a story or a battle; the UI manager, or null.
    UIManager* LeaveHome(bool hideDaily);
    void ShowMrectInStory(bool isShow) const;
    void BindControls();

    eng::Ref<BookController> _fashionBook;
    eng::Ref<DiaryController> _diaryBook;
    eng::Ref<DiaryController> _diaryNoel;
    eng::Ref<class MakeupKit> _makeupKit;
    eng::Ref<HandController> _hand;
    ModelScreenShot _modelScreenShot;
    // The doll-selection stage: its object, whose IScriptedSequence (the SelectModel) takes the
    // dialogue's completions while it is active.
    eng::Ref<eng::GameObject> _selectModel;
    eng::Ref<eng::SpriteRenderer> _goalIcon;
    eng::Ref<eng::Text> _goalText;
    eng::Ref<DollHouseController> _dollHouseController;
    std::shared_ptr<eng::Prefab> _testStory;
    eng::Ref<ModelController> _currentModel;
    eng::Ref<StoryData> _currentStory;
    eng::Ref<StoryData> _currentStoryHalloween;
    eng::Ref<StoryData> _nextStory;
    std::vector<std::shared_ptr<eng::Prefab>> _listModel;
    int _currentStep = 0;

    // The scene's bindings of the stage controls: the makeup kit's continue control and the
    // makeup stage's back control (the book's continue control is its own ContinueButton()).
    eng::Ref<eng::Button> _btnMakeupNext;
    eng::Ref<eng::Button> _btnMakeupBack;

    // The photograph of this story has been started; the continue controls no longer act.
    bool photoStarted_ = false;
    eng::RoutineHandle endgame_;
    eng::RoutineHandle hideMakeup_;
};
