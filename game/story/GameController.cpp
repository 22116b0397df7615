/*
 * Steers the game between the home screen, doll selection, dressing, makeup, the photograph and
 * the diary. Button handlers enter here, and the work of each stage is handed to static helpers
 * that receive this controller. The flow hangs on a few shared fields: _currentStep tells dressing
 * from makeup, photoStarted_ blocks input once the photograph is under way, and IsHalloweenStory
 * selects the event variant. Leaving and returning home are mirrored: LeaveHome turns home
 * features off, while BackToHome stops running stages before rebuilding the diary.
 */
#include "game/story/GameController.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryStage.h"
#include "game/story/IScriptedSequence.h"
#include "game/story/MakeupStage.h"
#include "game/story/PasteStage.h"
#include "game/story/PhotoStage.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryAnalytics.h"
#include "game/story/StoryData.h"
#include "game/story/StoryLoader.h"
#include "game/story/StoryStageShared.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

using TallowindSDK::MediationManager;
using TallowindSDK::SDKManager;
using TallowindSDK::TW_Data;

namespace {

using story_stage::MoveCamera;
using story_stage::SetShown;

// IScriptedSequence is an interface, so the search walks the object's components and cross-casts
// each one. The first match wins, and null means that nothing on the object can take events.
IScriptedSequence* SequenceOn(eng::GameObject* go) {
    for (eng::Component* c : go->GetComponents<eng::Component>())
        if (auto* sequence = dynamic_cast<IScriptedSequence*>(c)) return sequence;
    return nullptr;
}

}  // namespace

void GameController::Fields(eng::FieldVisitor& v) {
    v("_fashionBook", _fashionBook);
    v("_diaryBook", _diaryBook);
    v("_diaryNoel", _diaryNoel);
    v("_makeupKit", _makeupKit);
    v("_hand", _hand);
    v("_modelScreenShot", _modelScreenShot);
    v("_selectModel", _selectModel);
    v("_goalIcon", _goalIcon);
    v("_goalText", _goalText);
    v("_dollHouseController", _dollHouseController);
    v("_testStory", _testStory);
    v("_listModel", _listModel);
    v("_btnMakeupNext", _btnMakeupNext);
    v("_btnMakeupBack", _btnMakeupBack);
}

int GameController::GetStoryId() { return GameManager::GetLevelConfigs(); }

SelectModel* GameController::SelectModel() const {
    eng::GameObject* stage = _selectModel.get();
    // The leading :: is needed because this method's own name hides the SelectModel type inside
    // the class. The same applies to MakeupKit below.
    return stage ? stage->GetComponent<::SelectModel>() : nullptr;
}

// --- Lifecycle ------------------------------------------------------------------------------

void GameController::Awake() {
    Singleton<GameController>::Awake();
    eng::Application::SetTargetFrameRate(FRAME_RATE);
    // Paired with StopListening in OnDestroy, which must name the same method and key, or the
    // event would keep a pointer to a destroyed controller.
    LanguageEvent::StartListening<&GameController::ChangeTextGoalLanguage>(Localization::CHANGE_LANG, this);
    BindControls();
}

void GameController::BindControls() {
    // The listeners belong to buttons, so they hold a Ref and check it on each click instead of
    // capturing this. The book's continue button and the makeup next button share one handler;
    // ProgressStory works out from the current step what the press means.
    eng::Ref<GameController> self(this);
    auto progress = [self] {
        if (GameController* game = self.get()) game->ProgressStory();
    };
    if (BookController* book = _fashionBook.get()) {
        if (eng::Button* next = book->ContinueButton())
            next->onClick().AddListener(progress);
        else
            eng::Log::Error("TW Error: the story book has no continue control");
    }
    if (eng::Button* next = _btnMakeupNext.get()) next->onClick().AddListener(progress);
    if (eng::Button* back = _btnMakeupBack.get()) {
        back->onClick().AddListener([self] {
            if (GameController* game = self.get()) game->BacktrackStep();
        });
    }
}

void GameController::OnDestroy() {
    LanguageEvent::StopListening<&GameController::ChangeTextGoalLanguage>(Localization::CHANGE_LANG, this);
    Singleton<GameController>::OnDestroy();
}

void GameController::Start() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(0);
    // Level 1 bypasses the home screen: the story is loaded if none is present, the book is filled
    // and the method returns before the diary is built. Later levels fall through to the home
    // setup at the end.
    if (UserData::CurrentLevel() == 1) {
        if (!_currentStory) StoryLoader::LoadStory(*this);
        if (BookController* book = _fashionBook.get()) {
            book->gameObject()->SetActive(true);
            if (const StoryData* story = _currentStory.get())
                book->InitBookContent(story->WearableSets(), false, false);
        }
        MoveCamera({0, 0, 0});
        if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = false;
        ShowMrec(false);
        // The first story starts straight from the doll selection: the home controls stay away
        // until its diary page is written.
        if (UIManager* ui = UIManager::Instance()) ui->SetActiveButtonDaily(false);
        return;
    }
    SetShown(SelectModelObject(), false);
    LoadStoryDiary();
    ActiveFrameBattle(true);
}

void GameController::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::A)) {
        if (UIManager* ui = UIManager::Instance()) ui->BackToHome();
    }
}

// --- Loading --------------------------------------------------------------------------------

void GameController::LoadStoryDiary() { DiaryStage::LoadStoryDiary(*this); }
void GameController::LoadStoryDiaryHalloween() { DiaryStage::LoadStoryDiaryHalloween(*this); }
void GameController::LoadStoryHalloween() { StoryLoader::LoadStoryHalloween(*this); }

// --- Entering a story -----------------------------------------------------------------------

void GameController::ShowSelectModel() {
    ActiveDollHouse(false);
    eng::GameObject* stage = _selectModel.get();
    if (stage) stage->SetActive(true);
    if (::SelectModel* select = SelectModel())
        select->InitSelectModel();
    else
        eng::Log::Error("TW Error: the story controller has no doll selection");
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowBanner(true, false);
}

void GameController::OnPlayerSelectDoll(ModelController* model) {
    // Stored even when null. The book, camera and start event below go ahead without a doll; just
    // the setup and the tweens are skipped.
    _currentModel = model;
    BookController* book = _fashionBook.get();
    if (book) book->gameObject()->SetActive(true);
    SetShown(_diaryBook, false);
    if (book) book->ShowBook(false);
    LogStartLevelEvent();
    if (model) {
        model->SetupBook(book);
        // A tween still running from the selection would pull the doll against the move and scale
        // started next, so it is ended first.
        eng::Tweening::Kill(model->transform());
        eng::TweenLocalMove(model->transform(), DOLL_DRESS_POS, SELECT_MOVE_TIME);
        eng::TweenScale(model->transform(), Configs::MODEL_SCALE, SELECT_MOVE_TIME);
    } else {
        eng::Log::Error("TW Error: the doll selection handed over no doll");
    }
    MoveCamera(CAM_STORY_POS);
    SDKManager::AddTrackingEvent(SDKManager::Events::STEP_CHOOSE_DOLL);
    UserData::SetUniqueKey(Configs::IS_PLAYED);
}

// Common exit from the home screen for stories and battles. The returned UIManager may be null,
// and both callers then carry on without a splash. The battle hides the daily button here, whereas
// OnSelectStory passes false and hides it after asking for the splash.
UIManager* GameController::LeaveHome(bool hideDaily) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->IsShowMrec = false;
        gm->IsHome(false);
    }
    if (DiaryController* diary = _diaryBook.get()) diary->SetActiveContinue(false);
    UIManager* ui = UIManager::Instance();
    if (ui) {
        if (hideDaily) ui->SetActiveButtonDaily(false);
        ui->SetActiveBtnBuildHome(false);
        ui->EnableHalloween(false);
    }
    ShowMrec(false);
    ActiveFrameBattle(false);
    return ui;
}

void GameController::OnSelectStory() {
    UIManager* ui = LeaveHome(false);
    MoveCamera({0, 0, 0});
    eng::Ref<GameController> self(this);
    // Loading starts from the splash callback, so it begins behind the splash. The controller is
    // looked up again there because the callback can run later, and with no UI the same lambda is
    // simply called directly.
    auto enter = [self] {
        GameController* game = self.get();
        if (!game) return;
        game->StartRoutine(StoryLoader::LoadStoryDataAsynch(*game));
        if (UIManager* u = UIManager::Instance()) {
            u->EnableDailyReward(false);
            u->ShowSplash(false, nullptr, SPLASH_TIME);
        }
    };
    if (ui)
        ui->ShowSplash(true, enter, SPLASH_TIME);
    else
        enter();
    if (ui) ui->SetActiveButtonDaily(false);
}

bool GameController::OnLoadStoryHalloween() {
    // Set first: the event story's bubbles take their lines from the event's folder.
    IsHalloweenStory = true;
    LoadStoryHalloween();
    // A null event story means that loading failed. The flag is rolled back so the main story does
    // not run as the event, and false tells the caller that the home screen was not left.
    if (!_currentStoryHalloween) {
        IsHalloweenStory = false;
        return false;
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(true);
    OnSelectStory();
    return true;
}

// --- Stages ---------------------------------------------------------------------------------

void GameController::ProgressStory() {
    if (photoStarted_) return;  // the photograph is already on its way
    // The first level has no makeup stage, so dressing leads straight to the photograph and no
    // interstitial is requested.
    if (UserData::CurrentLevel() == 1) {
        PhotoStage::FromDressing(*this);
        return;
    }
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowInterstitials(false, nullptr, false);
    // Step 1 is dressing and opens makeup; any other step goes on to the photograph. With
    // _currentStep at 2, one press sets photoStarted_ and starts the routine, and a second press
    // stops at the check on top.
    if (_currentStep == 1) {
        MakeupStage::Init(*this);
        return;
    }
    photoStarted_ = true;
    if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(false);
    // The handle is kept so that BackToHome can stop the routine midway. BacktrackStep stores its
    // routine in the same field.
    hideMakeup_ = StartRoutine(PhotoStage::FromMakeup(*this));
}

void GameController::BacktrackStep() {
    // Only from the makeup stage, before the photograph.
    if (photoStarted_ || _currentStep != 2) return;
    // Lowered before the routine starts, so a second press fails the step test above while the
    // stage is still closing, and the next ProgressStory call opens makeup again.
    _currentStep = 1;
    hideMakeup_ = StartRoutine(MakeupStage::Backtrack(*this));
}

// --- Leaving --------------------------------------------------------------------------------

void GameController::BackToHome() {
    // Stage routines are stopped before anything is rebuilt, otherwise they could go on changing
    // the scene under the home screen. The event flag is also cleared before LoadStoryDiary, so
    // code reading it during the rebuild sees the main story.
    StopRoutine(endgame_);
    StopRoutine(hideMakeup_);
    IsHalloweenStory = false;
    LoadStoryDiary();
    if (HandController* hand = _hand.get()) hand->CancelAnim();
    ActiveFrameBattle(true);
    BookController* book = _fashionBook.get();
    if (book) book->HideBook();
    PasteStage::ResetModelScreenShot(*this);
    if (book) book->gameObject()->SetActive(false);
    // Lowering the book hides the coin counter the diary has just shown; the home screen keeps it.
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    if (::MakeupKit* kit = _makeupKit.get()) {
        kit->DisableHandTut();
        // A kit left open would stay over the home screen.
        kit->gameObject()->SetActive(false);
    }
    SetShown(_currentModel, false);
    if (GameManager* gm = GameManager::Instance()) {
        // Reverses what LeaveHome did to the boot object: the flag and the home state are
        // restored, then the ad itself is shown through ShowMrec.
        gm->IsShowMrec = true;
        gm->IsHome(true);
    }
    ShowMrec(true);
}

void GameController::OnEnterBattle() {
    UIManager* ui = LeaveHome(true);
    // Captures nothing from this controller, and the inner callback fetches the UIManager afresh,
    // so neither depends on this object outliving the scene change.
    auto load = [] {
        GameManager* gm = GameManager::Instance();
        if (!gm) {
            eng::Log::Error("TW Error: no boot object to load the battle");
            return;
        }
        gm->LoadScene(Configs::SCENE_INDEX::BATTLE, [] {
            if (UIManager* u = UIManager::Instance()) u->ShowSplash(false, nullptr, SPLASH_TIME);
        });
    };
    if (ui)
        ui->ShowSplash(true, load, SPLASH_TIME);
    else
        load();
}

void GameController::CompleteScriptedEvent() {
    // An active doll selection takes the event ahead of the story. It returns even when no
    // dialogue is found, so an event finished during selection never advances the story by
    // mistake.
    if (eng::GameObject* stage = _selectModel.get(); stage && stage->activeInHierarchy()) {
        if (IScriptedSequence* dialogue = SequenceOn(stage))
            dialogue->GetNextEvent();
        else
            eng::Log::Error("TW Error: the doll selection has no dialogue to move on");
        return;
    }
    if (StoryData* story = _currentStory.get())
        story->GetNextEvent();
    else
        eng::Log::Error("TW Error: no story is playing to take the finished event");
}

// --- Show/hide ------------------------------------------------------------------------------

void GameController::ActiveDollHouse(bool isActive) {
    if (DollHouseController* house = _dollHouseController.get()) house->gameObject()->SetActive(isActive);
}

void GameController::ActiveFrameBattle(bool isActive) {
    if (DiaryController* diary = _diaryBook.get()) diary->ActiveFrameBattle(isActive);
}

void GameController::ActiveHandDiary(bool isActive) {
    if (DiaryController* diary = _diaryBook.get()) diary->ActiveHand(isActive);
}

void GameController::ActiveDiaryBook(bool isActive) {
    SetShown(_diaryBook, isActive);
    SetShown(_diaryNoel, isActive);
}

// Moves the diary along its local Y. Without a diary the callback runs at once, so a sequence
// waiting on the move still continues.
void GameController::MoveDiaryToPosY(float y, std::function<void()> callback) {
    DiaryController* diary = _diaryBook.get();
    if (!diary) {
        if (callback) callback();
        return;
    }
    eng::TweenLocalMoveY(diary->transform(), y, DIARY_MOVE_TIME).OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void GameController::ChangeTextGoalLanguage() {
    eng::Text* label = _goalText.get();
    const StoryData* story = _currentStory.get();
    // A hidden goal label is left alone on a language change. When it is visible, the text is
    // fetched again and the font follows, since the new language may need another one.
    if (!label || !label->gameObject()->activeInHierarchy() || !story) return;
    label->SetText(story->GetTextGoal());
    if (const Localization* localization = Localization::Instance()) label->SetFont(localization->GetFont());
}

void GameController::ShowMrec(bool isShow) const {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrec(isShow);
}

void GameController::ShowMrectInStory(bool isShow) const {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(isShow);
}

// --- Analytics ------------------------------------------------------------------------------

void GameController::LogStartLevelEvent() { story_analytics::LogStartLevelEvent(); }
// The event flag is read at the moment of the call, so a win has to be logged before BackToHome
// clears it.
void GameController::LogWinLevelEvent(int level) { story_analytics::LogWinLevelEvent(level, IsHalloweenStory); }

// --- Story ending ---------------------------------------------------------------------------

void GameController::SetModelScreenShot(std::shared_ptr<eng::Texture> texture) {
    PasteStage::SetModelScreenShot(*this, std::move(texture));
}

void GameController::DoneStory() { DiaryStage::DoneStory(*this); }
void GameController::InitDiary() { DiaryStage::InitDiary(*this); }
void GameController::InitDiaryHalloween() { DiaryStage::InitDiaryHalloween(*this); }

void GameController::ResetDiaryBook() {
    // Sets the world position, whatever local height MoveDiaryToPosY left the diary at.
    if (DiaryController* diary = _diaryBook.get()) diary->transform()->SetPosition({0, 0, 0});
}

void GameController::PrepareNextStory() { DiaryStage::PrepareNextStory(*this); }

void GameController::ProgressNextStory() {
    // The flag must still hold the value it had during the finished story, as it alone decides
    // which diary is turned.
    if (IsHalloweenStory)
        StartRoutine(DiaryStage::ShowNextStoryHalloween(*this));
    else
        StartRoutine(DiaryStage::ShowNextStory(*this));
}
