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
#include "game/story/IScriptedSequence.h"
#include "game/story/SelectModel.h"
#include "game/story/StoryData.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

using TallowindSDK::MediationManager;
using TallowindSDK::SDKManager;
using TallowindSDK::TW_Data;

namespace {

void SetShown(eng::GameObject* go, bool isShown) {
    if (go) go->SetActive(isShown);
}

template <class T>
void SetShown(const eng::Ref<T>& component, bool isShown) {
    if (T* c = component.get()) c->gameObject()->SetActive(isShown);
}

void MoveCamera(const eng::Vector3& position, float delay = 0.0f, std::function<void()> action = {}) {
    if (CameraController* cameras = CameraController::Instance())
        cameras->MoveCamera(position, delay, false, std::move(action));
    else
        eng::Log::Error("TW Error: no camera controller to move the camera");
}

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
    return stage ? stage->GetComponent<::SelectModel>() : nullptr;
}

// --- Lifecycle ------------------------------------------------------------------------------

void GameController::Awake() {
    Singleton<GameController>::Awake();
    eng::Application::SetTargetFrameRate(FRAME_RATE);
    LanguageEvent::StartListening<&GameController::ChangeTextGoalLanguage>(Localization::CHANGE_LANG, this);
    BindControls();
}

void GameController::BindControls() {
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
    if (UserData::CurrentLevel() == 1) {
        if (!_currentStory) LoadStory();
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

void GameController::DestroyStory(eng::Ref<StoryData>& story) {
    if (StoryData* s = story.get()) eng::Destroy(s->gameObject());
    story.reset();
}

StoryData* GameController::SpawnStory(std::string_view path, const eng::Vector3& position) {
    StoryData* story = StoryData::Spawn(path, position, transform());
    if (story) story->transform()->SetPosition(position);
    return story;
}

void GameController::LoadStory() {
    DestroyStory(_currentStory);
    DestroyStory(_nextStory);
    if (_testStory) {
        eng::GameObject* go = eng::Instantiate(_testStory, STORY_POS, eng::Quaternion(1, 0, 0, 0), transform());
        StoryData* story = go ? go->GetComponent<StoryData>() : nullptr;
        if (go && !story) {
            eng::Log::Error("TW Error: the test story has no StoryData at its root");
            eng::Destroy(go);
        }
        _currentStory = story;
    } else {
        _currentStory = SpawnStory(StoryData::StoryPath(GetStoryId()), STORY_POS);
    }
    if (!_currentStory) eng::Log::Error("TW Error: no story for level {}", UserData::CurrentLevel());
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowBanner(true, false);
    ChangeTextGoalLanguage();
    if (StoryData* story = _currentStory.get()) {
        story->transform()->SetParent(transform());
        story->transform()->SetPosition(STORY_POS);
    }
    _currentStep = 1;
    photoStarted_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->StopCheckConnection();
}

void GameController::LoadStoryHalloween() {
    DestroyStory(_currentStoryHalloween);
    eng::Log::Info("{}", LOG_LOAD_HALLOWEEN);
    StoryData* story = SpawnStory(StoryData::HALLOWEEN_STORY_PATH, STORY_POS);
    _currentStoryHalloween = story;
    _currentStory = story;
    _currentStep = 1;
    photoStarted_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->StopCheckConnection();
}

void GameController::LoadModel() {
    if (ModelController* doll = _currentModel.get()) eng::Destroy(doll->gameObject());
    _currentModel.reset();
    if (_listModel.empty()) {
        eng::Log::Error("TW Error: the story controller has no doll templates");
        return;
    }
    int index = UserData::ModelIndex();
    if (index < 0 || index >= static_cast<int>(_listModel.size())) {
        eng::Log::Error("TW Error: doll {} is not among the {} dolls; the first one is used", index, _listModel.size());
        index = 0;
    }
    eng::GameObject* go =
        eng::Instantiate(_listModel[static_cast<std::size_t>(index)], DOLL_SPAWN_POS, eng::Quaternion(1, 0, 0, 0));
    ModelController* doll = go ? go->GetComponent<ModelController>() : nullptr;
    if (!doll) {
        eng::Log::Error("TW Error: doll template {} could not be made", index);
        if (go) eng::Destroy(go);
        return;
    }
    doll->transform()->SetPosition(DOLL_SPAWN_POS);
    doll->transform()->SetLocalScale(eng::Vector3(Configs::MODEL_SCALE));
    doll->SetupBook(_fashionBook.get());
    _currentModel = doll;
}

void GameController::LoadStoryDiary() {
    LoadStory();
    if (StoryData* story = _currentStory.get()) story->ShowUnlocked();
    transform()->SetPosition({0, 0, 0});
    const StoryData* story = _currentStory.get();
    if (IsHalloweenStory) {
        if (DiaryController* noel = _diaryNoel.get()) {
            noel->gameObject()->SetActive(true);
            if (story) noel->InitDiary(story->GetPageData());
            noel->EnableContinueStory(true);
        }
    }
    if (DiaryController* diary = _diaryBook.get()) {
        diary->gameObject()->SetActive(true);
        if (story) diary->InitDiary(story->GetPageData());
        diary->EnableContinueStory(true);
    } else {
        eng::Log::Error("TW Error: the story controller has no diary");
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    IsSkip = false;
}

void GameController::LoadStoryDiaryHalloween() {
    LoadStoryHalloween();
    StoryData* story = _currentStory.get();
    if (story) story->ShowUnlocked();
    ActiveDiaryBook(true);
    if (DiaryController* noel = _diaryNoel.get()) {
        if (story) noel->InitDiary(story->GetPageData());
        noel->EnableContinueStory(true);
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    IsSkip = false;
}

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
    _currentModel = model;
    BookController* book = _fashionBook.get();
    if (book) book->gameObject()->SetActive(true);
    SetShown(_diaryBook, false);
    if (book) book->ShowBook(false);
    LogStartLevelEvent();
    if (model) {
        model->SetupBook(book);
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
    auto enter = [self] {
        GameController* game = self.get();
        if (!game) return;
        game->StartRoutine(game->LoadStoryDataAsynch());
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

void GameController::OnLoadStoryHalloween() {
    IsHalloweenStory = true;
    if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(true);
    OnSelectStory();
}

eng::Routine GameController::LoadStoryDataAsynch() {
    if (IsHalloweenStory)
        LoadStoryHalloween();
    else if (!_currentStory)
        LoadStory();
    StoryData* story = _currentStory.get();
    if (!story) {
        // Nothing to play: the home screen comes back as it was.
        eng::Log::Error("TW Error: the story of level {} cannot be played; back to the home screen",
                        UserData::CurrentLevel());
        IsHalloweenStory = false;
        if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(false);
        if (DiaryController* diary = _diaryBook.get()) {
            diary->gameObject()->SetActive(true);
            diary->EnableContinueStory(true);
        }
        ActiveFrameBattle(true);
        if (GameManager* gm = GameManager::Instance()) {
            gm->IsShowMrec = true;
            gm->IsHome(true);
        }
        ShowMrec(true);
        co_return;
    }
    LoadModel();
    if (ObjectsManager* effects = ObjectsManager::Instance()) effects->RandomizeHandTexture();
    if (BookController* book = _fashionBook.get()) {
        book->gameObject()->SetActive(true);
        SetShown(_diaryBook, false);
        book->InitBookContent(story->WearableSets(), true, false);
    } else {
        eng::Log::Error("TW Error: the story controller has no story book");
        SetShown(_diaryBook, false);
    }
    LogStartLevelEvent();
    MoveCamera(CAM_STORY_POS);
    co_await eng::WaitForSeconds(0);
}

// --- Stages ---------------------------------------------------------------------------------

void GameController::ProgressStory() {
    if (photoStarted_) return;  // the photograph is already on its way
    ModelController* doll = _currentModel.get();
    if (UserData::CurrentLevel() == 1) {
        _currentStep = 2;
        photoStarted_ = true;
        if (BookController* book = _fashionBook.get()) book->HideBook();
        if (doll) {
            eng::Ref<GameController> self(this);
            eng::Ref<ModelController> model(doll);
            eng::Tweening::Kill(doll->transform());
            eng::TweenScale(doll->transform(), 1.0f, DOLL_MOVE_TIME);
            eng::TweenMove(doll->transform(), {0, 0, 0}, DOLL_MOVE_TIME).OnComplete([self, model] {
                if (ModelController* m = model.get()) m->GetScreenShot();
                if (GameController* game = self.get()) game->ShowMrectInStory(true);
            });
        } else {
            eng::Log::Error("TW Error: no doll to photograph");
        }
        if (BookController* book = _fashionBook.get()) book->TriggerTutorialStage(false);
        return;
    }
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowInterstitials(false, nullptr, false);
    if (_currentStep == 1) {
        InitMakeup();
        return;
    }
    photoStarted_ = true;
    if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(false);
    eng::Ref<GameController> self(this);
    HideMakeup([self] {
        GameController* game = self.get();
        if (!game) return;
        ModelController* model = game->_currentModel.get();
        const GameManager* gm = GameManager::Instance();
        const eng::Vector3 photoPos = gm ? gm->_mrecDollPos : eng::Vector3{0, -11, 0};
        if (model) {
            eng::Ref<ModelController> dollRef(model);
            eng::Tweening::Kill(model->transform());
            eng::TweenScale(model->transform(), 1.0f, DOLL_MOVE_TIME);
            eng::TweenMove(model->transform(), photoPos, DOLL_MOVE_TIME).OnComplete([self, dollRef] {
                GameController* g = self.get();
                ModelController* m = dollRef.get();
                if (!g) return;
                if (m) {
                    if (!m->gameObject()->activeSelf()) m->gameObject()->SetActive(true);
                    m->GetScreenShot();
                }
                SetShown(g->_makeupKit, false);
                g->ShowMrectInStory(true);
            });
        } else {
            eng::Log::Error("TW Error: no doll to photograph");
        }
        if (::MakeupKit* kit = game->_makeupKit.get()) kit->ResetKit();
    });
}

void GameController::SetWornItemsTouchable(bool isTouchable) {
    ModelController* doll = _currentModel.get();
    if (!doll) return;
    for (ItemWearable* item : doll->gameObject()->GetComponentsInChildren<ItemWearable>()) {
        if (!item->IsEquiped()) continue;
        if (eng::BoxCollider* collider = item->gameObject()->GetComponent<eng::BoxCollider>())
            collider->SetEnabled(isTouchable);
    }
}

void GameController::InitMakeup() {
    _currentStep = 2;
    // Grown to the makeup size, the doll's clothes would reach in front of the kit's tools.
    SetWornItemsTouchable(false);
    if (BookController* book = _fashionBook.get()) book->HideBook();
    if (ModelController* doll = _currentModel.get()) {
        eng::Ref<GameController> self(this);
        eng::Tweening::Kill(doll->transform());
        eng::TweenScale(doll->transform(), DOLL_MAKEUP_SCALE, DOLL_MOVE_TIME).SetDelay(MAKEUP_DELAY);
        eng::TweenMove(doll->transform(), DOLL_MAKEUP_POS, DOLL_MOVE_TIME).SetDelay(MAKEUP_DELAY).OnComplete([self] {
            if (GameController* game = self.get()) SetShown(game->_makeupKit, true);
        });
    } else {
        eng::Log::Error("TW Error: no doll to make up");
        SetShown(_makeupKit, true);
    }
    MoveCamera({0, 0, 0}, MAKEUP_DELAY);
}

void GameController::HideMakeup(std::function<void()> callback) {
    hideMakeup_ = StartRoutine(HideMakeupRoutine(std::move(callback)));
}

eng::Routine GameController::HideMakeupRoutine(std::function<void()> callback) {
    if (::MakeupKit* kit = _makeupKit.get()) kit->HideKit();
    co_await eng::WaitForSeconds(HIDE_MAKEUP_TIME);
    if (callback) callback();
    SetShown(_makeupKit, false);
}

void GameController::BacktrackStep() {
    // Only from the makeup stage, before the photograph.
    if (photoStarted_ || _currentStep != 2) return;
    _currentStep = 1;
    eng::Ref<GameController> self(this);
    HideMakeup([self] {
        GameController* game = self.get();
        if (!game) return;
        MoveCamera(CAM_STORY_POS);
        game->SetWornItemsTouchable(true);
        if (ModelController* doll = game->_currentModel.get()) {
            eng::Tweening::Kill(doll->transform());
            eng::TweenMove(doll->transform(), DOLL_DRESS_POS, DOLL_MOVE_TIME);
            eng::TweenScale(doll->transform(), Configs::MODEL_SCALE, DOLL_MOVE_TIME);
        }
        if (BookController* book = game->_fashionBook.get()) {
            book->gameObject()->SetActive(true);
            book->ShowBook(true);
        }
    });
}

// --- Leaving --------------------------------------------------------------------------------

void GameController::BackToHome() {
    StopRoutine(endgame_);
    StopRoutine(hideMakeup_);
    IsHalloweenStory = false;
    LoadStoryDiary();
    if (HandController* hand = _hand.get()) hand->CancelAnim();
    ActiveFrameBattle(true);
    BookController* book = _fashionBook.get();
    if (book) book->HideBook();
    ResetModelScreenShot();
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
        gm->IsShowMrec = true;
        gm->IsHome(true);
    }
    ShowMrec(true);
}

void GameController::OnEnterBattle() {
    UIManager* ui = LeaveHome(true);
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

void GameController::LogStartLevelEvent() {
    const int n = UserData::CurrentLevel();
    if (n <= TRACKED_MAX_LEVEL) SDKManager::AddTrackingEvent(fmt::format(EVENT_START_LEVEL, n));
    const std::string startStory = fmt::format(EVENT_START_STORY, n);
    if (!UserData::CheckUniqueKey(startStory)) {
        SDKManager::AddTrackingEvent(startStory);
        UserData::SetUniqueKey(startStory);
    }
    if (UserData::LastScene() == SCENE_STORY) {
        UserData::StoryConsecutive(UserData::Added(UserData::StoryConsecutive(), 1, "story run"));
    } else {
        UserData::BattleConsecutive(1);
        UserData::StoryConsecutive(1);
    }
    if (UserData::StoryConsecutive() > 2 && !UserData::CheckUniqueKey(EVENT_FAVOR_STORY)) {
        SDKManager::AddTrackingEvent(EVENT_FAVOR_STORY);
        UserData::SetUniqueKey(EVENT_FAVOR_STORY);
    }
    UserData::LastScene(SCENE_STORY);
    if (TW_Data::GetBoolData(RATING_POPUP) && !UserData::CheckUniqueKey(Configs::IS_RATED) &&
        UserData::CurrentLevel() > TW_Data::GetIntData(RATING_LOCATION)) {
        UserData::SetUniqueKey(Configs::IS_RATED);
        if (UIManager* ui = UIManager::Instance()) ui->ShowRateView();
    }
}

void GameController::LogWinLevelEvent(int level) {
    if (level <= ATTRIBUTION_MAX_LEVEL) {
        SDKManager::PushAFEvent(fmt::format(EVENT_COMPLETED_LEVEL, level));
        SDKManager::AddTrackingEvent(fmt::format(EVENT_WIN_LEVEL, level));
    } else if (level <= TRACKED_MAX_LEVEL) {
        SDKManager::AddTrackingEvent(fmt::format(EVENT_WIN_LEVEL, level));
    }
    if (IsHalloweenStory) {
        SDKManager::AddTrackingEvent(EVENT_FINISH_HALLOWEEN);
        return;
    }
    const std::string finish = fmt::format(EVENT_FINISH_STORY, level);
    if (!UserData::CheckUniqueKey(finish)) {
        SDKManager::AddTrackingEvent(finish);
        UserData::SetUniqueKey(finish);
    }
}

// --- Story ending ---------------------------------------------------------------------------

void GameController::SetModelScreenShot(std::shared_ptr<eng::Texture> texture) {
    if (!texture) eng::Log::Error("TW Error: the doll's photograph came without a picture");
    if (const auto& material = _modelScreenShot.PhotoMaterial)
        material->SetTexture(ModelScreenShot::SCREEN_SHOT_PROPERTY, texture);
    else
        eng::Log::Error("TW Error: the story controller has no photograph material");
    if (eng::GameObject* photo = _modelScreenShot.PhotoObject.get()) {
        const GameManager* gm = GameManager::Instance();
        photo->transform()->SetPosition(gm ? gm->_mrecDollPos : eng::Vector3{0, -11, 0});
        photo->SetActive(true);
    } else {
        eng::Log::Error("TW Error: the story controller has no photograph object");
    }
    // The doll being photographed: the story's, else (outside a story) the one in the scene.
    ModelController* doll = _currentModel.get();
    if (!doll) doll = eng::FindObjectOfType<ModelController>();
    if (doll) doll->gameObject()->SetActive(false);
    StopRoutine(endgame_);
    endgame_ = StartRoutine(TriggerEndgameSequence());
}

eng::Routine GameController::TriggerEndgameSequence() {
    if (!_hand || !_modelScreenShot.PhotoObject || !_currentStory) co_return;
    co_await eng::WaitForSeconds(Configs::TRANSITION_TIME);
    HandController* hand = _hand.get();
    eng::GameObject* photo = _modelScreenShot.PhotoObject.get();
    if (!hand || !photo) co_return;
    hand->ScriptedPick(photo->transform());
    if (StoryData* story = _currentStory.get()) story->ShowDiaryPage(false);
    co_await eng::WaitForSeconds(Configs::TRANSITION_TIME);
    hand = _hand.get();
    StoryData* story = _currentStory.get();
    if (!hand || !story) co_return;
    hand->StartJiggling();
    eng::Ref<GameController> self(this);
    story->MoveIn([self] {
        GameController* game = self.get();
        if (!game) return;
        HandController* h = game->_hand.get();
        const StoryData* s = game->_currentStory.get();
        if (!h || !s) return;
        h->MoveHand(s->ModelPos(), HAND_TO_STORY_TIME, [self] {
            if (GameController* g = self.get()) g->AttachModelToStory();
        });
    });
}

void GameController::AttachModelToStory() {
    eng::GameObject* photo = _modelScreenShot.PhotoObject.get();
    if (!photo) return;
    eng::Ref<GameController> self(this);
    eng::TweenScale(photo->transform(), PASTE_SCALE, PASTE_TIME).SetEase(eng::Ease::OutSine).OnComplete([self] {
        GameController* game = self.get();
        if (!game) return;
        game->ResetModelScreenShot();
        if (StoryData* story = game->_currentStory.get()) story->AttachModel();
        if (HandController* hand = game->_hand.get()) hand->CancelAnim();
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::PHOTO_PASTED, 1.0f);
        if (UIManager* ui = UIManager::Instance()) ui->ActiveButtonSkipStory(true);
    });
}

void GameController::ResetModelScreenShot() {
    eng::GameObject* photo = _modelScreenShot.PhotoObject.get();
    if (!photo) return;
    eng::Tweening::Kill(photo->transform());
    photo->transform()->SetParent(transform());
    photo->transform()->SetLocalScale(eng::Vector3(1.0f));
    photo->transform()->SetLocalPosition({0, 0, 0});
    photo->SetActive(false);
}

void GameController::DoneStory() {
    StoryData* story = _currentStory.get();
    if (IsHalloweenStory) {
        if (DiaryController* noel = _diaryNoel.get()) noel->transform()->SetPosition(HALLOWEEN_DIARY_POS);
        if (const CameraController* cameras = CameraController::Instance()) {
            if (eng::Camera* cam = cameras->MainCam()) cam->transform()->SetPosition(HALLOWEEN_CAM_POS);
        }
        if (story) story->transform()->SetPosition(HALLOWEEN_STORY_POS);
        InitDiaryHalloween();
        return;
    }
    if (DiaryController* diary = _diaryBook.get()) diary->transform()->SetPosition(DIARY_WRITE_POS);
    InitDiary();
}

void GameController::InitDiary() {
    DiaryController* diary = _diaryBook.get();
    if (!diary) {
        eng::Log::Error("TW Error: the story controller has no diary");
        return;
    }
    diary->gameObject()->SetActive(true);
    transform()->SetPosition({0, 0, 0});
    if (const StoryData* story = _currentStory.get()) diary->InitDiary(story->GetPageData());
}

void GameController::InitDiaryHalloween() {
    ActiveDiaryBook(true);
    transform()->SetPosition({0, 0, 0});
    DiaryController* noel = _diaryNoel.get();
    if (!noel) {
        eng::Log::Error("TW Error: the story controller has no event diary");
        return;
    }
    if (const StoryData* story = _currentStory.get()) noel->InitDiary(story->GetPageData());
}

void GameController::ResetDiaryBook() {
    if (DiaryController* diary = _diaryBook.get()) diary->transform()->SetPosition({0, 0, 0});
}

void GameController::PrepareNextStory() {
    const int level = UserData::CurrentLevel();
    LogWinLevelEvent(level);
    if (!IsHalloweenStory) UserData::CurrentLevel(UserData::Added(level, 1, "level"));
    DestroyStory(_nextStory);
    _nextStory = SpawnStory(StoryData::StoryPath(GetStoryId()), STORY_POS + NEXT_STORY_OFFSET);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowStoryComplete();
    else
        eng::Log::Error("TW Error: no home screen to show the story-complete popup");
}

void GameController::ProgressNextStory() {
    if (IsHalloweenStory)
        StartRoutine(ShowNextStoryHalloween());
    else
        StartRoutine(ShowNextStory());
}

eng::Routine GameController::ShowNextStory() {
    co_await eng::NextFrame();
    StoryData* current = _currentStory.get();
    StoryData* next = _nextStory.get();
    if (current) current->SetUpFlipDiary(false);
    if (next) next->SetUpFlipDiary(true);
    co_await eng::WaitForSeconds(FLIP_SETUP_WAIT);
    DiaryController* diary = _diaryBook.get();
    next = _nextStory.get();
    if (diary && next) {
        diary->ShowNextStory(next->GetPageData());
    } else {
        // Nothing to turn to: the diary stays on the finished story and the home screen comes back.
        eng::Log::Error("TW Error: no next story to turn the diary to; the diary stays on level {}",
                        UserData::CurrentLevel() - 1);
        if (diary) diary->EnableContinueStory(true);
        ActiveFrameBattle(true);
    }
    co_await eng::WaitForSeconds(FLIP_WAIT);
    if (StoryData* n = _nextStory.get()) n->ShowUnlockEffect();
    if (GameManager* gm = GameManager::Instance()) gm->CheckNotiDollHouse();
    DestroyStory(_currentStory);
    if (GameManager* gm = GameManager::Instance()) gm->IsHome(true);
    ShowMrec(true);
}

eng::Routine GameController::ShowNextStoryHalloween() {
    co_await eng::NextFrame();
    _currentStory.reset();
    if (GameManager* gm = GameManager::Instance()) gm->IsHome(true);
    ShowMrec(true);
    if (UIManager* ui = UIManager::Instance()) ui->BackToMainBook();
}
