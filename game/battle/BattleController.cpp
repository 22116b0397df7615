/*
 * Runs a battle from the draw of two themes to the result and the way out. SetupBattle clears the
 * last battle and starts the draw; LoadBattleTheme fills both sides, RevealBgSelector opens the
 * pick, and SelectTheme starts the opponent search that ends in LoadData. ProgressBattle and
 * BacktrackStep then move between dress-up and makeup until InitBattle plays the battle and
 * ResultSequence ranks it. `_currentStep` (0 draw, 1 dress-up, 2 makeup) with `picking_`,
 * `battling_` and `leaving_` decides which presses count. `_selectedThemeIndex` is the player's
 * side and 1 minus it the opponent's.
 */
#include "game/battle/BattleController.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleDialogSO.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleResultUI.h"
#include "game/battle/BattleUI.h"
#include "game/battle/BgSplit.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ItemInspector.h"
#include "game/battle/ThemeDataSO.h"
#include "game/battle/ThemeRandomize.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/shell/TutorialHand.h"
#include "game/shell/UIManager.h"
#include "game/story/BookController.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

#include <algorithm>

using TallowindSDK::MediationManager;
using TallowindSDK::SDKManager;
using TallowindSDK::TW_Data;

namespace {

constexpr eng::Vector3 kTutLeft{-8, 0, 0};
constexpr eng::Vector3 kTutRight{8, 0, 0};
constexpr float kTutShow = 1.0f;
constexpr float kTutFadeDelay = 0.5f;
// The longest time in seconds that ResultSequence waits for flying scores, so a trail that does
// not land cannot hold back the result.
constexpr float kTrailWaitLimit = 5.0f;

// Without a camera controller the action is dropped along with the move, so a step the battle
// depends on should not hang on it.
void MoveCamera(const eng::Vector3& position, float delay = 0.0f, std::function<void()> action = {}) {
    if (CameraController* cameras = CameraController::Instance())
        cameras->MoveCamera(position, delay, false, std::move(action));
    else
        eng::Log::Error("TW Error: no camera controller to move the camera");
}

void ShowMrec(bool isShow) {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(isShow);
}

void PlaySound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound);
}

// A component is shown or hidden through the object it sits on, while a GameObject is switched
// directly. An empty Ref is passed over, so callers need no check of their own.
template <class T>
void SetShown(const eng::Ref<T>& ref, bool isShown) {
    if (T* t = ref.get()) {
        if constexpr (std::is_same_v<T, eng::GameObject>)
            t->SetActive(isShown);
        else
            t->gameObject()->SetActive(isShown);
    }
}

// Read afresh on each call. SetupFrame, BattleSequence and InspectItem ask separately, and the
// boards of the shown frame match the sequence played as long as the value holds through the
// battle.
bool IsNewBattle() { return TW_Data::GetBoolData(BattleController::NEW_BATTLE); }

}  // namespace

// The visitor knows a field by its quoted name, so when a member is renamed its string has to stay
// as it is.
void BattleController::Fields(eng::FieldVisitor& v) {
    v("_selectedBg", _selectedBg);
    v("_bgSplit", _bgSplit);
    v("_themeRandomize", _themeRandomize);
    v("_fashionBook", _fashionBook);
    v("_makeupKit", _makeupKit);
    v("_botOutfit", _botOutfit);
    v("_battleUI", _battleUI);
    v("_battleResultUI", _battleResultUI);
    v("_scoreBoard", _scoreBoard);
    v("_scoreBoard_NewBattle", _scoreBoard_NewBattle);
    v("_listModel", _listModel);
    v("_botNameUI", _botNameUI);
    v("_playerName", _playerName);
    v("_textSelectColor", _textSelectColor);
    v("_textFindOpponent", _textFindOpponent);
    v("_previewTheme", _previewTheme);
    v("_light", _light);
    v("_tutHand", _tutHand);
    v("_materialLeft", _materialLeft);
    v("_materialRight", _materialRight);
    v("_frameBattle", _frameBattle);
    v("_newFrameBattle", _newFrameBattle);
    v("_bg", _bg);
    v("_listMoveForMrec", _listMoveForMrec);
    v("_btnMakeupNext", _btnMakeupNext);
    v("_btnMakeupBack", _btnMakeupBack);
}

// --- Lifecycle ------------------------------------------------------------------------------

void BattleController::Awake() {
    instance = this;
    eng::Application::SetTargetFrameRate(FRAME_RATE);
    BindControls();
}

// Called once from Awake and not from SetupBattle, because a replay runs SetupBattle again on the
// same object and would add the listeners a second time.
void BattleController::BindControls() {
    // The listeners hold this Ref and ask it at the click, so a click that comes after the
    // controller is gone does nothing.
    eng::Ref<BattleController> self(this);
    for (int k = 0; k < 2; ++k) {
        ::BgSplit* half = _bgSplit[k].get();
        eng::Button* select = half ? half->BtnSelect() : nullptr;
        if (!select) {
            eng::Log::Error("TW Error: battle half {} has no select button", k);
            continue;
        }
        select->onClick().AddListener([self, k] {
            if (BattleController* b = self.get()) b->SelectTheme(k);
        });
    }
    // The book's and the makeup kit's next buttons share this listener; ProgressBattle tells from
    // `_currentStep` which move is meant.
    auto progress = [self] {
        if (BattleController* b = self.get()) b->ProgressBattle();
    };
    if (BookController* book = _fashionBook.get()) {
        if (eng::Button* next = book->ContinueButton()) next->onClick().AddListener(progress);
    }
    if (eng::Button* next = _btnMakeupNext.get()) next->onClick().AddListener(progress);
    if (eng::Button* back = _btnMakeupBack.get())
        back->onClick().AddListener([self] {
            if (BattleController* b = self.get()) b->BacktrackStep();
        });
}

void BattleController::Start() {
    // The doll place follows the camera's width: bounds of 8 give -(8 + 2) / 2 = -5 for the left
    // doll, and the right one uses the negated vector at 5. Without a camera controller the
    // earlier value stays. This has to come before SetupBattle, which starts the draw.
    if (const CameraController* cameras = CameraController::Instance()) {
        const float b = cameras->Bounds().x;
        DOLL_BATTLE_POS = {-(b + 2) / 2, 0, 0};
    } else {
        eng::Log::Error("TW Error: no camera controller to measure the battle's doll places");
    }
    // The layout is touched just when the list has exactly four entries: the first three take a
    // local height, the last an anchored one, and both keep their x.
    if (_listMoveForMrec.size() == 4) {
        for (int i = 0; i < 3; ++i) {
            if (eng::RectTransform* rect = _listMoveForMrec[i].get()) {
                eng::Vector3 p = rect->localPosition();
                p.y = MREC_LIST_Y;
                rect->SetLocalPosition(p);
            }
        }
        if (eng::RectTransform* rect = _listMoveForMrec[3].get())
            rect->SetAnchoredPosition({rect->anchoredPosition().x, MREC_LAST_Y});
    }
    SetupBattle();
}

void BattleController::OnDisable() {
    if (eng::CanvasGroup* group = _previewTheme.Group.get()) eng::Tweening::Kill(group);
}

// --- Accessors ------------------------------------------------------------------------------

std::array<::BgSplit*, 2> BattleController::BgSplits() const { return {_bgSplit[0].get(), _bgSplit[1].get()}; }

// An index other than 1 counts as side 0, so the array is not read out of range. The result is
// null when LoadTheme found nothing for that side.
ThemeDataSO* BattleController::SelectedTheme() const { return _loadedTheme[_selectedThemeIndex == 1 ? 1 : 0].get(); }

ModelController* BattleController::ModelGenerated(int k) const {
    return k == 0 || k == 1 ? _modelGenerated[k].get() : nullptr;
}

MakeupKit* BattleController::MakeupKit() const { return _makeupKit.get(); }

// Asked from the outfit controller, which gets the doll of the unpicked side in LoadData, and not
// from `_modelGenerated`. Callers must be ready for null.
ModelController* BattleController::BotModel() const {
    const BotOutfitController* bot = _botOutfit.get();
    return bot ? bot->BotModel() : nullptr;
}

// A missing sound manager counts as silence, so the waits on this in the battle sequences end at
// once.
bool BattleController::DialogPlaying() const {
    const SFXManager* sfx = SFXManager::Instance();
    return sfx && sfx->IsDialogPlaying();
}

// --- Set-up ---------------------------------------------------------------------------------

void BattleController::SetupBattle() {
    // Runs at Start and again for a replay in the same scene, so whatever a battle changes has to
    // be put back here or in the methods called from here. Clearing `leaving_` is what makes the
    // leave and replay buttons work again.
    leaving_ = false;
    startTracked_ = false;
    battling_ = false;
    picking_ = false;
    spokenLines_.clear();
    // Stops what the last battle left running before its dolls are destroyed. It also has to come
    // before SetUpThemeRandomize, which may start LeaveWhenShown; a later stop would end that
    // routine too.
    StopAllRoutines();
    ResetMaterial();
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
        // The home screen's diary buttons have no place in a battle.
        ui->SetActiveButtonDaily(false);
        ui->SetActiveBtnBuildHome(false);
        ui->EnableHalloween(false);
    }
    SetShown(_battleUI, false);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(1);

    // LoadBattleTheme makes new dolls for each battle, so the old ones are destroyed here or they
    // would pile up in the scene on replays.
    for (auto& doll : _modelGenerated) {
        if (ModelController* m = doll.get()) eng::Destroy(m->gameObject());
        doll = nullptr;
    }
    _currentModel = nullptr;
    if (ObjectsManager* factory = ObjectsManager::Instance()) factory->RandomizeHandTexture();
    if (BookController* book = _fashionBook.get()) {
        book->HideBook();
        book->gameObject()->SetActive(false);
    }
    SetShown(_makeupKit, false);
    SetShown(_bg, false);

    SetUpThemeRandomize();
    ResetLight();
    CheckBattleConsecutive();

    // The raised number is stored before the event is sent. SelectTheme and ResultSequence read it
    // back for the start and finish events, so the events of one battle carry the same number, and
    // battles past TRACKED_BATTLES send none of them.
    const int count = UserData::Added(UserData::BattleCount(), 1, "battle count");
    UserData::BattleCount(count);
    if (count <= TRACKED_BATTLES) SDKManager::AddTrackingEvent(fmt::format(EVENT_SETUP, count));
    ShowMrec(true);
}

// ExtendBGRight and ExtendBGLeft leave the thickness at 0 until ResetBG runs. A battle broken off
// in between would pass that on to the next one without this reset.
void BattleController::ResetMaterial() {
    for (const auto& m : {_materialLeft, _materialRight}) {
        if (!m) continue;
        m->SetFloat(battle_effects::THICKNESS, 0.005f);
        m->SetFloat(battle_effects::PERCENT, 0.5f);
    }
}

// Just the boards of the frame in use are reset; the other frame is switched off. They go without
// a turn, since a new draw should not open with the old scores folding away.
void BattleController::SetupFrame(bool isNew) {
    SetShown(_newFrameBattle, isNew);
    SetShown(_frameBattle, !isNew);
    if (isNew)
        ResetScoreBoardNewBattle(false);
    else
        ResetScoreBoard(false);
}

void BattleController::SetUpThemeRandomize() {
    SetupFrame(IsNewBattle());
    SetShown(_selectedBg, false);
    SetShown(_themeRandomize, true);
    SetShown(_battleResultUI, false);
    _currentStep = 0;
    ThemeRandomize* draw = _themeRandomize.get();
    if (!draw) eng::Log::Error("TW Error: the battle has no theme draw");
    // A false from GenerateBg means there is nothing to pick from, and a missing draw is handled
    // the same way.
    if (!draw || !draw->GenerateBg()) {
        // Nothing to battle for: the player goes back to the stories rather than face an empty draw.
        eng::Log::Error("TW Error: the battle cannot start; back to the stories");
        StartRoutine(LeaveWhenShown());
    }
}

// The fade is stopped before the alpha is set, or it would write its own value over the 0 in the
// next frame. This covers the first two lights; InspectPlayerItem fades light 2 out itself.
void BattleController::ResetLight() {
    for (int i = 0; i < 2 && i < static_cast<int>(_light.size()); ++i) {
        if (eng::CanvasGroup* light = _light[i].get()) {
            eng::Tweening::Kill(light);
            light->SetAlpha(0);
        }
    }
}

void BattleController::FadeLight(int index, float to) {
    // An index without a light is ignored, so a scene with fewer lights still plays through.
    if (index < 0 || index >= static_cast<int>(_light.size())) return;
    if (eng::CanvasGroup* light = _light[index].get()) {
        eng::Tweening::Kill(light);
        eng::TweenFade(light, to, SHOW_TIME);
    }
}

// Counts battles in a row, replays included. LastScene must be read before the last line
// overwrites it: if it was the battle, a run of 3 becomes 4, otherwise the battle run and the
// story run both start at 1. The unique key limits the favour event to one sending, however long
// the run gets.
void BattleController::CheckBattleConsecutive() {
    if (UserData::LastScene() == static_cast<int>(Configs::SCENE_INDEX::BATTLE)) {
        UserData::BattleConsecutive(UserData::Added(UserData::BattleConsecutive(), 1, "battle run"));
    } else {
        UserData::BattleConsecutive(1);
        UserData::StoryConsecutive(1);
    }
    if (UserData::BattleConsecutive() > FAVOR_STREAK && !UserData::CheckUniqueKey(EVENT_FAVOR)) {
        SDKManager::AddTrackingEvent(EVENT_FAVOR);
        UserData::SetUniqueKey(EVENT_FAVOR);
    }
    UserData::LastScene(static_cast<int>(Configs::SCENE_INDEX::BATTLE));
}

// The record asked for comes first; failing that, the lowest other index that exists and loads.
// `avoid` is the theme of the other side, so that the two sides do not end up the same. With theme
// 3 missing and 0 to avoid, theme 1 is tried first. Null comes back when just the avoided theme is
// left, and the callers handle that.
std::shared_ptr<ThemeDataSO> BattleController::LoadTheme(int index, int avoid) {
    if (auto theme = eng::Resources::Load<ThemeDataSO>(ThemeDataSO::PathOf(index))) return theme;
    // A missing theme: the battle goes on with another one that exists.
    const ThemeRandomize* draw = _themeRandomize.get();
    const int count = draw ? draw->ThemeCount() : 0;
    for (int other = 0; other < count; ++other) {
        if (other == index || other == avoid || !eng::Resources::Exists(ThemeDataSO::PathOf(other))) continue;
        if (auto theme = eng::Resources::Load<ThemeDataSO>(ThemeDataSO::PathOf(other))) {
            eng::Log::Error("TW Error: theme {} cannot be loaded; the battle uses theme {}", index, other);
            return theme;
        }
    }
    eng::Log::Error("TW Error: theme {} cannot be loaded and no other theme exists", index);
    return nullptr;
}

void BattleController::LoadBattleTheme(const std::vector<int>& themeIndex) {
    const int battles = UserData::BattleCount();
    for (int k = 0; k < 2; ++k) {
        ::BgSplit* half = _bgSplit[k].get();
        if (half) half->gameObject()->SetActive(true);
        // A list shorter than two still gives both sides a theme. With {5}, side 0 takes theme 5
        // with nothing to avoid, and side 1 takes theme 1 and avoids 5.
        const int index = k < static_cast<int>(themeIndex.size()) ? themeIndex[k] : k;
        const int other = 1 - k < static_cast<int>(themeIndex.size()) ? themeIndex[1 - k] : -1;
        _loadedTheme[k] = LoadTheme(index, other);
        const ThemeDataSO* theme = _loadedTheme[k].get();
        if (half) half->SetBackground(theme ? theme->Bg() : nullptr);

        // The last template is kept for later battles.
        const int n = static_cast<int>(_listModel.size()) - (battles > 2 ? 0 : 1);
        // Cleared first, so a side left without a template does not keep the doll and index of an
        // earlier call.
        templateIndex_[k] = -1;
        _modelGenerated[k] = nullptr;
        if (n > 0) {
            // The upper end is not drawn, which the indexing below relies on. Five templates give
            // 0 to 3 while the battle count is at most 2, and 0 to 4 after that. The sides draw
            // separately and may get the same template.
            const int r = eng::Random::Range(0, n);
            templateIndex_[k] = r;
            eng::GameObject* go = _listModel[r] ? eng::Instantiate(_listModel[r]) : nullptr;
            ModelController* doll = go ? go->GetComponent<ModelController>() : nullptr;
            // An instance without a ModelController cannot be used, and nothing else holds it, so
            // it is destroyed instead of being left in the scene.
            if (go && !doll) {
                eng::Log::Error("TW Error: battle doll template {} has no ModelController", r);
                eng::Destroy(go);
            }
            _modelGenerated[k] = doll;
        } else {
            eng::Log::Error("TW Error: the battle has no doll templates");
        }
        if (ModelController* doll = _modelGenerated[k].get()) {
            // Side 0 stands on the left and side 1 at the mirrored place. Both dolls stay hidden
            // until RevealBgSelector scales them in.
            doll->transform()->SetPosition(k == 0 ? DOLL_BATTLE_POS : -DOLL_BATTLE_POS);
            doll->gameObject()->SetActive(false);
        }
        if (k < static_cast<int>(_previewTheme.Sprite.size())) {
            if (eng::Image* preview = _previewTheme.Sprite[k].get()) {
                preview->SetSprite(theme ? theme->Preview() : nullptr);
                preview->SetNativeSize();
            }
        }
    }
    if (eng::CanvasGroup* group = _previewTheme.Group.get()) group->SetAlpha(0);
}

// Needs the themes and dolls that LoadBattleTheme puts in place; a side without a doll is skipped
// while its background still slides in.
void BattleController::RevealBgSelector() {
    if (UIManager* ui = UIManager::Instance()) ui->EnableSetting(true);
    for (int k = 0; k < 2; ++k) {
        if (::BgSplit* half = _bgSplit[k].get()) half->ShowBgSlideIn();
        ModelController* doll = _modelGenerated[k].get();
        if (!doll) continue;
        doll->gameObject()->SetActive(true);
        doll->transform()->SetLocalScale({0, 0, 0});
        eng::TweenScale(doll->transform(), Configs::MODEL_SCALE_SELETED, SHOW_TIME).SetEase(eng::Ease::OutBack);
        const ThemeDataSO* theme = _loadedTheme[k].get();
        doll->SetUpPreview(true, theme ? theme->Preview() : nullptr);
    }
    // The key is set as the tutorial starts, not when it ends, so a quick pick or leaving the
    // scene does not bring it back in the next battle.
    if (!UserData::CheckUniqueKey(Configs::IS_TUT_BATTLE)) {
        UserData::SetUniqueKey(Configs::IS_TUT_BATTLE);
        StartRoutine(PickTutorial());
    }
    if (eng::CanvasGroup* group = _previewTheme.Group.get()) {
        eng::Tweening::Kill(group);
        eng::TweenFade(group, 1.0f, SHOW_TIME);
    }
    SetShown(_textSelectColor, true);
    // From here SelectTheme accepts a pick. Set last, once both sides have been told to appear.
    picking_ = true;
}

eng::Routine BattleController::PickTutorial() {
    TutorialHand* hand = _tutHand.get();
    if (!hand) co_return;
    // Has no end of its own: it swaps between the two places until SelectTheme stops the routines.
    // The hand is fetched again after each wait, as it may be gone by then.
    while (true) {
        eng::Log::Info("Show Tut");
        for (const eng::Vector3& place : {kTutLeft, kTutRight}) {
            if (TutorialHand* h = _tutHand.get()) {
                h->SetupTutHand(place);
                h->FadeIn();
            }
            co_await eng::WaitForSeconds(kTutShow);
            if (TutorialHand* h = _tutHand.get()) h->FadeOut(kTutFadeDelay);
            co_await eng::WaitForSeconds(kTutShow);
        }
    }
}

// --- The pick -------------------------------------------------------------------------------

void BattleController::SelectTheme(int index) {
    // Picks count from RevealBgSelector until the opponent search is over; the player may change
    // sides in between.
    if (!picking_ || (index != 0 && index != 1)) return;
    eng::Log::Info(fmt::format("Select Theme {0}", index));
    // Ends the tutorial and a search already running. Without it two searches would spin the same
    // name and both go on to LoadData.
    StopAllRoutines();
    SetShown(_tutHand, false);
    // Must come before the index changes, as it fades the light of the side picked earlier.
    // Picking the same side again leaves its light alone.
    if (_selectedThemeIndex != index) FadeLight(_selectedThemeIndex, 0);
    _selectedThemeIndex = index;
    search_ = StartRoutine(GenerateBotName());
    FadeLight(index, 1);
    // A second pick during the search changes the side, not the battle: the start is sent once.
    const int count = UserData::BattleCount();
    if (count <= TRACKED_BATTLES && !startTracked_) {
        startTracked_ = true;
        const ThemeDataSO* theme = SelectedTheme();
        SDKManager::AddTrackingEvent(fmt::format(EVENT_START, count, theme ? theme->Name() : std::string()));
    }
}

// Past the end it goes back to the first name and does not carry the rest over: with 10 names, 7 +
// 5 gives 0, not 2. An r of 0 repeats the name.
int BattleController::NextNameIndex(int index, int r) {
    const int next = index + r;
    return next < static_cast<int>(BOT_NAME.size()) ? next : 0;
}

eng::Routine BattleController::GenerateBotName() {
    // Stays true for the whole routine, because a new pick stops this one and starts another.
    const int picked = _selectedThemeIndex;
    SetShown(_textSelectColor, false);
    if (eng::GameObject* caption = _textFindOpponent.get()) {
        eng::Animator* animator = caption->GetComponent<eng::Animator>();
        // The animator is off while the tween scales the caption from 0 and is switched on again
        // when the tween ends, so the two do not run on it together.
        if (animator) animator->SetEnabled(false);
        caption->SetActive(true);
        eng::Tweening::Kill(caption->transform());
        caption->transform()->SetLocalScale({0, 0, 0});
        eng::Ref<eng::Animator> anim(animator);
        eng::TweenScale(caption->transform(), 1.0f, SHOW_TIME).SetEase(eng::Ease::OutBack).OnComplete([anim] {
            if (eng::Animator* a = anim.get()) a->SetEnabled(true);
        });
    }
    SetShown(_botNameUI, true);
    if (eng::Text* you = _playerName[picked].get()) you->SetText(BattleUI::PLAYER_NAME);

    int index = 0;
    // The name of the last spin is the opponent's: `index` keeps it after the loop and goes to the
    // battle UI below.
    for (int i = 0; i < SEARCH_SPINS; ++i) {
        index = NextNameIndex(index, eng::Random::Range(0, static_cast<int>(BOT_NAME.size())));
        if (eng::Text* spinning = _playerName[1 - picked].get()) spinning->SetText(BOT_NAME[index]);
        PlaySound(Configs::SOUND_INDEX::SPIN);
        co_await eng::WaitForSeconds(SEARCH_STEP);
    }
    PlaySound(Configs::SOUND_INDEX::SPIN_COMPLETED);
    SetShown(_textFindOpponent, false);
    co_await eng::WaitForSeconds(SHOW_TIME);

    if (BattleUI* ui = _battleUI.get()) ui->SetupBotName(BOT_NAME[index]);
    SetShown(_botNameUI, false);
    // Closes the pick before the sides are fixed. SetupBg and LoadData assume the selected index
    // no longer changes.
    picking_ = false;
    SetupBg(picked);
    LoadData();
}

void BattleController::SetupBg(int index) {
    const ThemeDataSO* theme = SelectedTheme();
    for (const auto& image : {_selectedBg, _bg}) {
        if (eng::Image* i = image.get()) {
            i->SetSprite(theme ? theme->Bg() : nullptr);
            i->gameObject()->SetActive(true);
        }
    }
    // The two halves get opposite flags, true for the picked side, whichever of the two it is.
    if (::BgSplit* half = _bgSplit[index].get()) half->MoveBg(true);
    if (::BgSplit* other = _bgSplit[1 - index].get()) other->MoveBg(false);
    if (eng::CanvasGroup* group = _previewTheme.Group.get()) {
        eng::Tweening::Kill(group);
        group->SetAlpha(0);
    }
    FadeLight(index, 0);
}

// --- Dress-up and makeup --------------------------------------------------------------------

void BattleController::LoadData() {
    // Turns the two equal sides into player and opponent. The unpicked side's doll goes to the
    // outfit controller, which is later given the sets of the unpicked theme, while the book gets
    // those of the picked one. A missing theme leads to an empty list, not a stop.
    SetShown(_themeRandomize, false);
    _currentModel = _modelGenerated[_selectedThemeIndex].get();
    ModelController* bot = _modelGenerated[1 - _selectedThemeIndex].get();
    if (BotOutfitController* outfit = _botOutfit.get()) outfit->SetupBot(bot);

    ModelController* doll = _currentModel.get();
    if (doll) {
        // The reveal's scale tween may still be running; left alive, it would pull against the new
        // scale.
        eng::Tweening::Kill(doll->transform());
        eng::TweenMove(doll->transform(), DOLL_DRESS_POS, SHOW_TIME);
        eng::TweenScale(doll->transform(), Configs::MODEL_SCALE, SHOW_TIME);
        doll->SetUpPreview(false, nullptr);
    } else {
        eng::Log::Error("TW Error: the battle has no doll for the player");
    }
    if (bot) bot->SetUpPreview(false, nullptr);

    const ThemeDataSO* picked = SelectedTheme();
    if (BookController* book = _fashionBook.get()) {
        if (doll) doll->SetupBook(book);
        book->gameObject()->SetActive(true);
        book->InitBookContent(picked ? picked->ItemSets() : std::vector<std::shared_ptr<eng::Prefab>>{}, true, false);
    }
    MoveCamera(CAM_DRESS_UP_POS);
    const ThemeDataSO* other = _loadedTheme[1 - _selectedThemeIndex].get();
    if (BotOutfitController* outfit = _botOutfit.get())
        outfit->InitBotSets(other ? other->ItemSets() : std::vector<std::shared_ptr<eng::Prefab>>{});
    if (BattleUI* ui = _battleUI.get()) {
        ui->gameObject()->SetActive(true);
        ui->SetupBattleUIBegin();
    }
    // Set last: until then ProgressBattle ignores the next button, so it cannot run ahead of the
    // book, the camera and the battle UI.
    _currentStep = 1;
}

// InitMakeup switches off the colliders of the worn items, so they do not take touches while
// makeup is on, and BacktrackStep switches them on again. Items not worn are left as they are.
void BattleController::SetWornItemsTouchable(bool isTouchable) {
    ModelController* doll = _currentModel.get();
    if (!doll) return;
    for (ItemWearable* item : doll->gameObject()->GetComponentsInChildren<ItemWearable>()) {
        if (!item->IsEquiped()) continue;
        if (eng::BoxCollider* collider = item->gameObject()->GetComponent<eng::BoxCollider>())
            collider->SetEnabled(isTouchable);
    }
}

void BattleController::ProgressBattle() {
    // Presses are dropped during the draw, during a battle and while the makeup kit is going away.
    // The check stands before the interstitial, so a dropped press shows no ad.
    if (_currentStep == 0 || battling_ || hideMakeup_.IsRunning()) return;
    if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowInterstitials(false, nullptr, false);
    if (_currentStep == 1) {
        InitMakeup();
        return;
    }
    // Set here already, because the hiding and the doll's move take time before InitBattle; a
    // second press in between would start the battle twice.
    battling_ = true;
    eng::Ref<BattleController> self(this);
    HideMakeup([self] {
        BattleController* b = self.get();
        if (!b) return;
        if (ModelController* doll = b->_currentModel.get()) {
            eng::Tweening::Kill(doll->transform());
            eng::TweenScale(doll->transform(), Configs::MODEL_SCALE_SELETED, MOVE_TIME);
            // The battle starts when the doll arrives in the middle, so it hangs on this tween
            // reaching its end. The controller is fetched again, since it may have gone during the
            // move.
            eng::TweenMove(doll->transform(), {0, 0, 0}, MOVE_TIME).OnComplete([self] {
                BattleController* c = self.get();
                if (!c) return;
                SetShown(c->_makeupKit, false);
                c->InitBattle();
            });
        } else {
            // With no doll there is no tween to wait for, so the battle starts directly.
            b->InitBattle();
        }
        if (::MakeupKit* kit = b->_makeupKit.get()) kit->ResetKit();
    });
}

void BattleController::InitMakeup() {
    _currentStep = 2;
    // Comes before the book is hidden and the doll moves, so that a touch on the way cannot reach
    // a worn item.
    SetWornItemsTouchable(false);
    if (BookController* book = _fashionBook.get()) book->HideBook();
    if (ModelController* doll = _currentModel.get()) {
        eng::Ref<BattleController> self(this);
        eng::Tweening::Kill(doll->transform());
        // The doll's scale, its move and the camera share MAKEUP_DELAY, so they set off together.
        // The kit appears when the move ends.
        eng::TweenScale(doll->transform(), DOLL_MAKEUP_SCALE, MOVE_TIME).SetDelay(MAKEUP_DELAY);
        eng::TweenMove(doll->transform(), DOLL_MAKEUP_POS, MOVE_TIME).SetDelay(MAKEUP_DELAY).OnComplete([self] {
            if (BattleController* b = self.get()) SetShown(b->_makeupKit, true);
        });
    } else {
        SetShown(_makeupKit, true);
    }
    MoveCamera({0, 0, 0}, MAKEUP_DELAY);
}

void BattleController::HideMakeup(std::function<void()> followUp) {
    // Keeps to one hiding at a time; the handle is also what ProgressBattle and BacktrackStep ask
    // to drop presses.
    StopRoutine(hideMakeup_);
    hideMakeup_ = StartRoutine(HideMakeupRoutine(std::move(followUp)));
}

eng::Routine BattleController::HideMakeupRoutine(std::function<void()> followUp) {
    if (::MakeupKit* kit = _makeupKit.get()) kit->HideKit();
    co_await eng::WaitForSeconds(HIDE_MAKEUP_TIME);
    // Runs while this routine still counts as running, so a press made during the hiding cannot
    // slip in before the follow-up.
    if (followUp) followUp();
    // The step is 1 here when BacktrackStep asked for the hiding, and the kit goes away now. On
    // the way to the battle the step is still 2, and the kit is switched off when the doll has
    // reached the middle.
    if (_currentStep == 1) SetShown(_makeupKit, false);
}

void BattleController::BacktrackStep() {
    if (_currentStep != 2 || battling_ || hideMakeup_.IsRunning()) return;
    // Changed before the hiding starts, because HideMakeupRoutine reads it at its end to decide
    // whether to switch the kit off.
    _currentStep = 1;
    eng::Ref<BattleController> self(this);
    HideMakeup([self] {
        BattleController* b = self.get();
        if (!b) return;
        MoveCamera(CAM_STORY_POS);
        b->SetWornItemsTouchable(true);
        if (ModelController* doll = b->_currentModel.get()) {
            eng::Tweening::Kill(doll->transform());
            eng::TweenScale(doll->transform(), Configs::MODEL_SCALE, MOVE_TIME);
            eng::TweenLocalMove(doll->transform(), DOLL_DRESS_POS, MOVE_TIME);
        }
        if (BookController* book = b->_fashionBook.get()) {
            book->gameObject()->SetActive(true);
            book->ShowBook(true);
        }
    });
}

// --- The battle -----------------------------------------------------------------------------

void BattleController::InitBattle() {
    // ProgressBattle has set this already; setting it again covers a direct call.
    battling_ = true;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(2);
    StartRoutine(BattleSequence());
}

// Brings both sides into place, then hands over to one of two shows. The waits match the tweens
// started just before them, so the backgrounds change once the player's doll has reached its
// place.
eng::Routine BattleController::BattleSequence() {
    if (BookController* book = _fashionBook.get()) book->HideBook();
    if (BattleUI* ui = _battleUI.get()) ui->SetupBattleUISequence();
    MoveCamera(CAM_BATTLE_POS);
    if (ModelController* doll = _currentModel.get()) {
        eng::Tweening::Kill(doll->transform());
        eng::TweenMove(doll->transform(), DOLL_BATTLE_POS, MOVE_TIME);
    }
    // Dressed off screen, the opponent waits hidden until its reveal.
    if (ModelController* bot = BotModel()) bot->gameObject()->SetActive(false);
    co_await eng::WaitForSeconds(MOVE_TIME);

    // From here on the player is on the left and the opponent on the right, whichever side was
    // picked. With side 1 picked, the left half gets theme 1 and the right half theme 0.
    const ThemeDataSO* picked = SelectedTheme();
    const ThemeDataSO* other = _loadedTheme[1 - _selectedThemeIndex].get();
    if (::BgSplit* left = _bgSplit[0].get()) {
        left->gameObject()->SetActive(true);
        left->SetupBattleBackground(picked ? picked->Bg() : nullptr);
    }
    if (::BgSplit* right = _bgSplit[1].get()) {
        right->gameObject()->SetActive(true);
        right->SetupBattleBackground(other ? other->Bg() : nullptr);
    }
    // The opponent goes to its place while still hidden, so its reveal shows it already standing
    // there.
    if (BotOutfitController* outfit = _botOutfit.get()) outfit->MoveBot(-DOLL_BATTLE_POS);
    co_await eng::WaitForSeconds(MOVE_TIME);

    if (IsNewBattle())
        co_await NewBattle();
    else
        co_await InspectPlayerItem();
}

void BattleController::ShowDialogContent(bool isPlayer) {
    const int n = UserData::CurrentDialogSet();
    const std::string path = BattleDialogSO::PathOf(isPlayer, n);
    // Moved on before the line is looked up, so a missing line is passed over and not met again at
    // the next call. Both speakers share this one counter, so the second to speak takes the set
    // after the first one's.
    UserData::CurrentDialogSet(n + 1);
    if (!eng::Resources::Exists(path)) {
        eng::Log::Error("TW Error: battle line {} is missing; it is skipped", path);
        return;
    }
    std::shared_ptr<BattleDialogSO> line = eng::Resources::Load<BattleDialogSO>(path);
    if (!line) return;
    ModelController* speaker = isPlayer ? _currentModel.get() : BotModel();
    if (!speaker) return;
    // Just lines that were really shown are noted down; a missing record, a missing speaker or a
    // refused line leaves no entry.
    if (line->ShowCustomDialog(speaker->transform()->position())) spokenLines_.push_back(path);
}

void BattleController::InspectItem(ItemWearable* item, int type) {
    if (!item) return;
    ObjectsManager* factory = ObjectsManager::Instance();
    if (!factory) return;
    const eng::Vector3 position = item->transform()->position();
    // The kind is the side (0 or 2) plus 1 for an item above the middle: a right-hand callout for
    // an item at height 1.5 is 3, at height -0.5 it is 2.
    ItemInspector* callout = factory->CreateItemInspection(type + (position.y > 0 ? 1 : 0));
    if (!callout) return;
    // The classic battle moves the callout one unit away from the item, left for type 0 and right
    // otherwise; the new battle puts it on the item itself.
    const float shift = IsNewBattle() ? 0.0f : (type == 0 ? -1.0f : 1.0f);
    callout->transform()->SetPosition(position + eng::Vector3{shift, 0, 0});
    const eng::SpriteRenderer* renderer = item->Renderer();
    callout->SetupInspection(renderer ? renderer->sprite() : nullptr);
    PlaySound(Configs::SOUND_INDEX::ITEM_INSPECT);
}

eng::Routine BattleController::InspectItems(std::vector<ItemWearable*> items) {
    // The items are held as Refs because one may be destroyed during the waits; InspectItem then
    // gets null and skips it. The list is taken by value, since the routine can outlive the
    // caller's vector.
    std::vector<eng::Ref<ItemWearable>> refs(items.begin(), items.end());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // Callouts take turns: items 0, 2, 4 on the left, items 1, 3, 5 on the right. There is no
        // wait after the last one, so the caller sets the pause that follows.
        InspectItem(refs[i].get(), i % 2 == 0 ? 0 : 2);
        if (i + 1 < refs.size()) co_await eng::WaitForSeconds(INSPECT_INTERVAL);
    }
}

// The classic battle: first the opponent alone on a full background, then the player, then both
// together for the result. Dolls are fetched again after the waits and not carried over, as they
// may be gone by then.
eng::Routine BattleController::InspectPlayerItem() {
    const float x = DOLL_BATTLE_POS.x;
    ModelController* bot = BotModel();
    std::vector<ItemWearable*> botItems = bot ? bot->GetAllItem() : std::vector<ItemWearable*>{};
    GenerateBotScore();
    FadeLight(1, 1);
    ShowDialogContent(false);
    co_await eng::WaitForSeconds(1.0f);
    // The fixed second is the least the line gets, even when it is missing or has no sound; a
    // longer voice is waited out here.
    if (DialogPlaying()) co_await eng::WaitUntil([this] { return !DialogPlaying(); });

    // Here x is the player's place, so -x looks at the opponent: with x = -5 the camera goes to 5.
    MoveCamera({-x, 2, 0});
    if (ModelController* b = BotModel()) b->gameObject()->SetActive(true);
    if (ModelController* p = _currentModel.get()) p->gameObject()->SetActive(false);
    FadeLight(1, 0);
    ExtendBGRight();
    if (BattleUI* ui = _battleUI.get()) ui->SetActiveVS(false);
    co_await eng::WaitForSeconds(1.25f);

    FadeLight(2, 1);
    co_await InspectItems(botItems);
    co_await eng::WaitForSeconds(1.0f);
    ShowPlayerScore(1);
    co_await eng::WaitForSeconds(4.0f);
    // The pause before this must outlast the last board's delay and turn. HideBoards kills the
    // turn, and a board's score is added when its turn ends, so a shorter pause would lose points.
    ResetScoreBoard(true);
    co_await eng::WaitForSeconds(1.0f);

    FadeLight(2, 1);
    MoveCamera({x, 2, 0});
    ExtendBGLeft();
    if (ModelController* p = _currentModel.get()) p->gameObject()->SetActive(true);
    if (ModelController* b = BotModel()) b->gameObject()->SetActive(false);
    co_await eng::WaitForSeconds(1.0f);

    ShowDialogContent(true);
    co_await eng::WaitForSeconds(1.0f);
    if (DialogPlaying()) co_await eng::WaitUntil([this] { return !DialogPlaying(); });
    co_await eng::WaitForSeconds(1.25f);

    ModelController* player = _currentModel.get();
    std::vector<ItemWearable*> playerItems = player ? player->GetAllItem() : std::vector<ItemWearable*>{};
    GeneratePlayerScore();
    co_await InspectItems(playerItems);
    co_await eng::WaitForSeconds(1.0f);
    ShowPlayerScore(0);
    co_await eng::WaitForSeconds(5.0f);

    ResetScoreBoard(true);
    FadeLight(2, 0);
    co_await eng::WaitForSeconds(0.5f);

    // Both dolls have to be shown again, because the player's and the opponent's turns each hid
    // the other one.
    if (ModelController* p = _currentModel.get()) p->gameObject()->SetActive(true);
    if (ModelController* b = BotModel()) b->gameObject()->SetActive(true);
    MoveCamera({0, 0, 0});
    if (BattleUI* ui = _battleUI.get()) ui->ResetTagName();
    ResetBG();
    co_await eng::WaitForSeconds(1.5f);
    ShowBattleResult();
}

// The new battle shows both sides at once: both scores are drawn at the start, both lines are
// spoken before the opponent appears, and the boards of both sides turn in the same stretch.
eng::Routine BattleController::NewBattle() {
    ModelController* player = _currentModel.get();
    ModelController* bot = BotModel();
    std::vector<ItemWearable*> playerItems = player ? player->GetAllItem() : std::vector<ItemWearable*>{};
    std::vector<ItemWearable*> botItems = bot ? bot->GetAllItem() : std::vector<ItemWearable*>{};
    GenerateBotScore();
    GeneratePlayerScore();
    ShowDialogContent(false);
    co_await eng::WaitForSeconds(1.0f);
    if (DialogPlaying()) co_await eng::WaitUntil([this] { return !DialogPlaying(); });
    co_await eng::WaitForSeconds(0.5f);

    ShowDialogContent(true);
    co_await eng::WaitForSeconds(1.0f);
    if (DialogPlaying()) co_await eng::WaitUntil([this] { return !DialogPlaying(); });
    if (ModelController* b = BotModel()) b->gameObject()->SetActive(true);
    if (BattleUI* ui = _battleUI.get()) ui->SetActiveVS(false);
    co_await eng::WaitForSeconds(1.25f);

    // The player's callouts run in a routine of their own beside the opponent's, and the pause
    // that follows is counted from the end of the opponent's list.
    StartRoutine(InspectItems(playerItems));
    co_await InspectItems(botItems);
    co_await eng::WaitForSeconds(1.0f);
    ShowPlayerScoreNewBattle(1);
    ShowPlayerScoreNewBattle(0);
    co_await eng::WaitForSeconds(3.5f);
    ResetScoreBoardNewBattle(true);
    co_await eng::WaitForSeconds(0.5f);
    if (BattleUI* ui = _battleUI.get()) ui->ResetTagName();
    ResetBG();
    co_await eng::WaitForSeconds(1.5f);
    ShowBattleResult();
}

void BattleController::ExtendBGRight() {
    // The half is moved behind its siblings in order before it grows to the full width. ResetBG
    // undoes the spread and puts the thickness of both materials back to 0.005.
    if (::BgSplit* right = _bgSplit[1].get()) {
        right->transform()->SetAsLastSibling();
        right->SetFullBG(true);
    }
    for (const auto& m : {_materialLeft, _materialRight})
        if (m) m->SetFloat(battle_effects::THICKNESS, 0);
    if (BattleUI* ui = _battleUI.get()) ui->MoveTagName(true);
}

void BattleController::ExtendBGLeft() {
    if (::BgSplit* left = _bgSplit[0].get()) {
        left->transform()->SetAsLastSibling();
        left->SetFullBG(false);
    }
    for (const auto& m : {_materialLeft, _materialRight})
        if (m) m->SetFloat(battle_effects::THICKNESS, 0);
    if (BattleUI* ui = _battleUI.get()) ui->MoveTagName(false);
}

void BattleController::ResetBG() {
    for (const auto& half : _bgSplit)
        if (::BgSplit* h = half.get()) h->ResetBG();
    for (const auto& m : {_materialLeft, _materialRight})
        if (m) m->SetFloat(battle_effects::THICKNESS, 0.005f);
}

// --- Scores ---------------------------------------------------------------------------------

int BattleController::PlayerScoreFor(int baseScore, int r) { return std::min(baseScore + r, 10); }

// Keeps the opponent between 7 and 10: a base of 8 with r = -2 gives 6 and is raised to 7, and a
// base of 10 with r = 1 is cut to 10.
int BattleController::BotScoreFor(int baseScore, int r) {
    const int s = std::min(baseScore + r, 10);
    return s > 7 ? s : 7;
}

void BattleController::GeneratePlayerScore() {
    const ModelController* doll = _currentModel.get();
    const int base = doll ? doll->BaseScore() : ModelController::BASE_SCORE;
    for (int i = 0; i < 3; ++i) {
        // r is 0, 1 or 2, so a base of 8 gives 8, 9 or 10. The player's score has the upper limit
        // but no lower one. Without a doll the standard base is used.
        playerScore_[i] = PlayerScoreFor(base, eng::Random::Range(0, 3));
        eng::Log::Info(fmt::format("Player Score {0} {1}", i, playerScore_[i]));
    }
}

void BattleController::GenerateBotScore() {
    const ModelController* bot = BotModel();
    const int base = bot ? bot->BaseScore() : ModelController::BASE_SCORE;
    for (int i = 0; i < 3; ++i) {
        // r runs from -2 to 1, so a base of 9 gives 7 to 10, while a base of 8 gives 7, 7, 8 or 9
        // because of the floor.
        botScore_[i] = BotScoreFor(base, eng::Random::Range(-2, 2));
        eng::Log::Info(fmt::format("Bot Score {0} {1}", i, botScore_[i]));
    }
}

void BattleController::RevealBoard(ScoreBoard& board, int score, float delay, int playerID) {
    eng::Transform* t = board.Board.get();
    if (!t) return;
    // A hide still under way would switch the board off when it ends, so it is stopped before the
    // board is shown.
    eng::Tweening::Kill(t);
    t->gameObject()->SetActive(true);
    t->SetLocalEulerAngles(SCORE_BOARD_ROTATION);
    if (eng::Text* label = board.Text.get()) label->SetText(std::to_string(score));
    // Has the same delay as the turn below, so the sound falls on the moment the board starts to
    // move.
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayDelayedSound(Configs::SOUND_INDEX::SCORE_REVEAL, delay);
    eng::Ref<eng::Text> label(board.Text.get());
    eng::Ref<eng::Transform> boardRef(t);
    eng::Ref<BattleController> self(this);
    // The total rises when the board has finished turning, not when the score is drawn, so a turn
    // killed before its end adds nothing. Refs are captured because the scene may close during the
    // delay.
    eng::TweenLocalRotate(t, {0, 0, 0}, BOARD_TURN_TIME)
        .SetDelay(delay)
        .SetEase(eng::Ease::OutBack)
        .OnComplete([self, label, boardRef, score, playerID] {
            BattleController* b = self.get();
            if (!b) return;
            // The score flies from the label, or from the board itself when it has no label.
            const eng::Transform* from = label.get() ? label->transform() : boardRef.get();
            if (BattleUI* ui = b->_battleUI.get(); ui && from) ui->UpdateScore(playerID, from->position(), score);
            // A 10 gets the high sound, 8 and 9 the medium one and anything lower the normal one.
            PlaySound(score >= 10  ? Configs::SOUND_INDEX::SCORE_HIGH
                      : score >= 8 ? Configs::SOUND_INDEX::SCORE_MEDIUM
                                   : Configs::SOUND_INDEX::SCORE_NORMAL);
        });
}

void BattleController::ShowPlayerScore(int playerID) {
    const std::array<int, 3>& values = playerID == 1 ? botScore_ : playerScore_;
    const int boards = std::min(static_cast<int>(_scoreBoard.size()), 3);
    // The boards open one after another: the first at once, the second after SCORE_DELAY, the
    // third after twice that.
    for (int i = 0; i < boards; ++i) RevealBoard(_scoreBoard[i], values[i], SCORE_DELAY * i, playerID);
}

void BattleController::ShowPlayerScoreNewBattle(int playerID) {
    const std::array<int, 3>& values = playerID == 1 ? botScore_ : playerScore_;
    const int n = static_cast<int>(_scoreBoard_NewBattle.size());
    const int first = playerID == 1 ? 2 : 0;
    const int count = std::min(n - 2, 3);
    for (int k = 0; k < count; ++k) RevealBoard(_scoreBoard_NewBattle[first + k], values[k], SCORE_DELAY * k, playerID);
}

// Without animation the boards vanish at once, as a new battle needs; with it they turn back first
// and are switched off at the end of the turn. Killing the old tween first also stops a reveal
// that has not finished.
void BattleController::HideBoards(std::vector<ScoreBoard>& boards, bool isAnimate) {
    for (ScoreBoard& board : boards) {
        eng::Transform* t = board.Board.get();
        if (!t) continue;
        eng::Tweening::Kill(t);
        if (!isAnimate) {
            t->gameObject()->SetActive(false);
            continue;
        }
        eng::Ref<eng::Transform> ref(t);
        eng::TweenLocalRotate(t, SCORE_BOARD_ROTATION, BOARD_TURN_TIME).SetEase(eng::Ease::InBack).OnComplete([ref] {
            if (eng::Transform* b = ref.get()) b->gameObject()->SetActive(false);
        });
    }
}

void BattleController::ResetScoreBoard(bool isAnimate) { HideBoards(_scoreBoard, isAnimate); }

void BattleController::ResetScoreBoardNewBattle(bool isAnimate) { HideBoards(_scoreBoard_NewBattle, isAnimate); }

// --- The result -----------------------------------------------------------------------------

void BattleController::ShowBattleResult() { StartRoutine(ResultSequence(-1)); }

eng::Routine BattleController::ResultSequence(int) {
    // The totals count what has landed; the last trails may still be flying.
    BattleUI* ui = _battleUI.get();
    float waited = 0;
    // The UI is fetched again after each frame because it may be gone by then, which also ends the
    // wait.
    while (ui && ui->PendingScores() > 0 && waited < kTrailWaitLimit) {
        co_await eng::NextFrame();
        waited += eng::Time::deltaTime();
        ui = _battleUI.get();
    }
    // Follows the wait so the lights stay as they are until the last score has landed.
    ResetLight();
    const int p = ui ? ui->PlayerScore()[0] : 0;
    const int b = ui ? ui->PlayerScore()[1] : 0;
    eng::Log::Info(fmt::format("===> Show battle result {0} opponent {1}", p, b));
    // 0 is a draw, 1 a win and 2 a loss for the player: 27 against 25 gives 1, 25 against 27 gives
    // 2. Without a battle UI both totals are 0, which is a draw.
    RankBattle = p < b ? 2 : (b < p ? 1 : 0);
    // A copy, so the panel gets this battle's rank whatever happens to RankBattle during the waits
    // below.
    const int rank = RankBattle;
    const int count = UserData::BattleCount();
    if (count <= TRACKED_BATTLES) {
        const ThemeDataSO* theme = SelectedTheme();
        SDKManager::AddTrackingEvent(fmt::format(EVENT_FINISH, count, theme ? theme->Name() : std::string()));
    }

    co_await eng::WaitForSeconds(0.5f);
    if (BattleUI* u = _battleUI.get()) u->HideBattleUI();
    if (ModelController* doll = _currentModel.get()) {
        eng::Tweening::Kill(doll->transform());
        eng::TweenMove(doll->transform(), {0, 0, 0}, MOVE_TIME);
    }
    if (::BgSplit* left = _bgSplit[0].get()) left->MoveBg(true);
    if (::BgSplit* right = _bgSplit[1].get()) right->MoveBg(false);
    if (BotOutfitController* outfit = _botOutfit.get()) outfit->DiscardBot();
    if (DialogPlaying()) co_await eng::WaitUntil([this] { return !DialogPlaying(); });
    co_await eng::WaitForSeconds(1.0f);
    battling_ = false;
    if (BattleResultUI* result = _battleResultUI.get()) {
        result->gameObject()->SetActive(true);
        result->ShowBattleResult(rank);
    } else {
        eng::Log::Error("TW Error: the battle has no result panel");
    }
}

// --- Leaving --------------------------------------------------------------------------------

void BattleController::CheckRate() {
    // The player is asked once: the key is set before the popup opens, so closing it without
    // rating also counts.
    if (!TW_Data::GetBoolData(RATING_POPUP) || UserData::CheckUniqueKey(Configs::IS_RATED)) return;
    UserData::SetUniqueKey(Configs::IS_RATED);
    if (UIManager* ui = UIManager::Instance()) ui->ShowRateView();
    if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = false;
}

eng::Routine BattleController::LeaveWhenShown() {
    // The splash that brought the player here has to lift before another one can cover the way back.
    co_await eng::WaitUntil([] {
        // A missing manager counts as ready, or the wait would not end.
        const UIManager* ui = UIManager::Instance();
        const GameManager* gm = GameManager::Instance();
        return (!ui || !ui->IsShowSplash()) && (!gm || !gm->IsSceneLoading());
    });
    // The last statement for a reason: OnPlayStory stops this controller's routines, and this is
    // one of them.
    OnPlayStory();
}

void BattleController::KillBattleTweens() {
    // Only the battle's own: a closing reward popup must finish its animation to unpause the game.
    StopAllRoutines();
    for (const auto& doll : _modelGenerated)
        if (ModelController* m = doll.get()) eng::Tweening::Kill(m->transform());
    for (const auto& half : _bgSplit) {
        if (::BgSplit* h = half.get()) {
            // The halves run routines of their own, which StopAllRoutines on the controller does
            // not reach.
            h->StopAllRoutines();
            eng::Tweening::Kill(h->transform());
        }
    }
    for (const auto& light : _light)
        if (eng::CanvasGroup* l = light.get()) eng::Tweening::Kill(l);
    for (auto* boards : {&_scoreBoard, &_scoreBoard_NewBattle})
        for (const ScoreBoard& board : *boards)
            if (eng::Transform* t = board.Board.get()) eng::Tweening::Kill(t);
    if (eng::CanvasGroup* group = _previewTheme.Group.get()) eng::Tweening::Kill(group);
}

void BattleController::OnPlayStory() {
    // A second press while the splash closes would load the scene twice; it is dropped here.
    if (leaving_) return;
    if (!GameManager::Instance()) {
        // Without the boot object no scene can be loaded; the battle screen stays usable.
        eng::Log::Error("TW Error: no boot object to load the stories");
        return;
    }
    // Set after the check above, so a failed try leaves the buttons working.
    leaving_ = true;
    ShowMrec(false);
    KillBattleTweens();
    // Captures nothing, as it runs once the splash is up and its inner part after the main scene
    // has loaded, when this controller may no longer exist.
    auto load = [] {
        if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowInterstitialsNoSplash(nullptr);
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        gm->CheckShowMrect();
        gm->LoadScene(Configs::SCENE_INDEX::MAIN, [] {
            if (GameManager* g = GameManager::Instance()) {
                // Comes before CheckRate, which sets it to false when the rating popup opens; the
                // other way round the popup's value would be lost.
                g->IsShowMrec = true;
                g->IsHome(true);
            }
            // Asked on the home screen: a popup opened here would go with the battle scene and
            // leave the game paused.
            CheckRate();
            if (UIManager* ui = UIManager::Instance()) ui->ShowSplash(false, nullptr, SPLASH_TIME);
        });
    };
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSplash(true, load, SPLASH_TIME);
    else
        load();
}

void BattleController::OnReplayBattle() {
    if (leaving_) return;
    // Stays set until SetupBattle clears it behind the splash, so neither replay nor the way to
    // the stories can be pressed a second time.
    leaving_ = true;
    ShowMrec(false);
    // Unlike OnPlayStory, the replay stays in this scene and needs the controller for SetupBattle,
    // so it holds a Ref; if the controller is gone, the splash still lifts.
    eng::Ref<BattleController> self(this);
    auto replay = [self] {
        if (MediationManager* mediation = MediationManager::Instance()) mediation->ShowInterstitialsNoSplash(nullptr);
        if (BattleController* b = self.get()) b->SetupBattle();
        if (UIManager* ui = UIManager::Instance()) ui->ShowSplash(false, nullptr, SPLASH_TIME);
    };
    // The reset runs once the splash covers the screen, so the player does not see dolls and
    // boards vanish. Without a UI manager it runs at once.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSplash(true, replay, SPLASH_TIME);
    else
        replay();
}
