#include "game/shell/UIManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/TagController.h"
#include "game/shell/AnimateText.h"
#include "game/shell/CollectionView.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/RateView.h"
#include "game/shell/RewardView.h"
#include "game/shell/Scene.h"
#include "game/shell/SettingView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/Toast.h"
#include "game/shell/UnlockView.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/Adbreak.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Data.h"

#include <exception>
#include <stdexcept>

using TallowindSDK::MediationManager;
using TallowindSDK::SDKManager;
using TallowindSDK::TW_Data;

namespace {

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetInteractable(eng::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

AppOpenAdManager* HomeMrec() {
    if (GameManager* boot = GameManager::Instance()) {
        if (AppOpenAdManager* aoa = boot->GetAOA()) return aoa;
    }
    return AppOpenAdManager::Instance();
}

// The home-MREC flag lives on the boot object; a main scene opened on its own has none.
bool IsShowMrec() {
    const GameManager* boot = GameManager::Instance();
    return boot && boot->IsShowMrec;
}
void IsShowMrec(bool value) {
    if (GameManager* boot = GameManager::Instance()) boot->IsShowMrec = value;
}

void ShowHomeMrec(bool isShow) {
    if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrec(isShow);
}

void PauseGame(bool isPause) {
    if (GameManager* boot = GameManager::Instance())
        boot->PauseGame(isPause);
    else
        eng::Time::SetTimeScale(isPause ? 0.0f : 1.0f);
}

bool InBattleScene() {
    return eng::SceneManager::GetActiveScene().buildIndex == static_cast<int>(Configs::SCENE_INDEX::BATTLE);
}

// Sends `key` as an analytics event and sets it, the first time only.
void TrackOnce(std::string_view key) {
    if (UserData::CheckUniqueKey(key)) return;
    SDKManager::AddTrackingEvent(key);
    UserData::SetUniqueKey(key);
}

}  // namespace

std::string UIManager::SkipStoryKey(int level) { return std::string(KEY_SKIP_STORY) + std::to_string(level); }

void UIManager::Fields(eng::FieldVisitor& v) {
    v("_popup", _popup);
    v("_overLay", _overLay);
    v("_overLayTop", _overLayTop);
    v("_toast", _toast);
    v("_splashScreen", _splashScreen);
    v("_clickEffect", _clickEffect);
    v("_cam", _cam);
    v("_coinPanel", _coinPanel);
    v("_textCoin", _textCoin);
    v("_iconCoin", _iconCoin);
    v("_btnSetting", _btnSetting);
    v("_btnDailyReward", _btnDailyReward);
    v("_tagController", _tagController);
    v("_btnNextStory", _btnNextStory);
    v("_btnBattle", _btnBattle);
    v("_btnBuild", _btnBuild);
    v("_btnBack", _btnBack);
    v("_btnSkip", _btnSkip);
    v("btnSetting", btnSetting);
    v("_btnCoin", _btnCoin);
    v("_btnHalloween", _btnHalloween);
    v("_btnBackEvent", _btnBackEvent);
    v("_iconAds", _iconAds);
    v("_txtTab", _txtTab);
    v("_adsHalloween", _adsHalloween);
    v("_verticalLayout", _verticalLayout);
    v("_frameAdsBreak", _frameAdsBreak);
    v("_fakeBanner", _fakeBanner);
    v("_notiDollHouse", _notiDollHouse);
    v("_btnCollection", _btnCollection);
    v("_diaryButtons", _diaryButtons);
}

void UIManager::Awake() {
    Singleton<UIManager>::Awake();
    BindButtons();
    if (eng::RectTransform* group = _diaryButtons.get()) diaryButtonsHome_ = group->anchoredPosition();
    // The screen's starting state is set here rather than in Start: the story flow's Start opens
    // a returning player's diary, which shows the coin panel and the home buttons again, and no
    // Start of ours may run after it and hide them.
    SetShown(_coinPanel.get(), false);
    SetShown(_btnSetting.get(), false);
    EnableHalloween(false);
    ShowDailyEntries(false);
    CheckShowFakeBanner();
    SetShown(_adsHalloween.get(), UserData::IsFirstPlayHalloween());
}

void UIManager::BindButtons() {
    auto bind = [this](const eng::Ref<eng::Button>& button, void (UIManager::*handler)()) {
        if (eng::Button* b = button.get()) {
            eng::Ref<UIManager> self(this);
            b->onClick().AddListener([self, handler] {
                if (UIManager* ui = self.get()) (ui->*handler)();
            });
        }
    };
    bind(_btnNextStory, &UIManager::OnClickNextStory);
    bind(_btnBattle, &UIManager::OnClickBaltte);
    bind(_btnBuild, &UIManager::OnCLickBuildHome);
    bind(_btnBack, &UIManager::OnClickBack);
    bind(_btnSkip, &UIManager::OnCLickSkipStory);
    bind(_btnHalloween, &UIManager::OnClickHalloween);
    bind(_btnBackEvent, &UIManager::BackToHome);
    bind(btnSetting, &UIManager::ShowSettingView);
    bind(_btnCollection, &UIManager::ShowCollectionView);
    if (eng::Button* coin = _btnCoin.get()) {
        eng::Ref<UIManager> self(this);
        coin->onClick().AddListener([self] {
            if (UIManager* ui = self.get()) ui->ShowRewardViewInButton(FREE_REWARD_TYPE);
        });
    }
    if (eng::GameObject* daily = _btnDailyReward.get()) {
        if (auto* b = daily->GetComponent<eng::Button>()) {
            eng::Ref<UIManager> self(this);
            b->onClick().AddListener([self] {
                if (UIManager* ui = self.get()) ui->ShowDailyRewardView();
            });
        }
    }
}

// --- Accessors ---------------------------------------------------------------------------------

eng::Vector3 UIManager::CoinPos() const {
    const eng::Transform* icon = _iconCoin.get();
    return icon ? icon->position() : eng::Vector3{0, 0, 0};
}
TallowindSDK::Adbreak* UIManager::AdBreak() const { return _frameAdsBreak.get(); }
eng::Button* UIManager::BtnBack() const { return _btnBack.get(); }
eng::GameObject* UIManager::TxtTab() const { return _txtTab.get(); }
eng::Button* UIManager::BtnBuild() const { return _btnBuild.get(); }
eng::Button* UIManager::BtnHalloween() const { return _btnHalloween.get(); }
eng::Button* UIManager::BtnSkip() const { return _btnSkip.get(); }
eng::Button* UIManager::BtnNextStory() const { return _btnNextStory.get(); }
eng::Button* UIManager::BtnBattle() const { return _btnBattle.get(); }
eng::GameObject* UIManager::IconAds() const { return _iconAds.get(); }
eng::GameObject* UIManager::AdsHalloween() const { return _adsHalloween.get(); }
eng::GameObject* UIManager::BtnDailyReward() const { return _btnDailyReward.get(); }
eng::Button* UIManager::BtnCollection() const { return _btnCollection.get(); }
eng::GameObject* UIManager::CoinPanel() const { return _coinPanel.get(); }
eng::GameObject* UIManager::FakeBanner() const { return _fakeBanner.get(); }
eng::GameObject* UIManager::NotiDollHouse() const { return _notiDollHouse.get(); }
eng::Transform* UIManager::PopupLayer() const { return _popup.get(); }
eng::Transform* UIManager::OverLayTop() const { return _overLayTop.get(); }

SettingView* UIManager::SettingView() const { return settingView_.get(); }
StoryComplete* UIManager::StoryComplete() const { return storyComplete_.get(); }
UnlockView* UIManager::UnlockView() const { return unlockView_.get(); }
RateView* UIManager::RateView() const { return rateView_.get(); }
RewardView* UIManager::RewardView() const { return rewardView_.get(); }
DailyRewardView* UIManager::DailyRewardView() const { return dailyRewardView_.get(); }
CollectionView* UIManager::CollectionView() const { return collectionView_.get(); }
ConnectionView* UIManager::ConnectionView() const { return connectionView_.get(); }

// --- Visibility --------------------------------------------------------------------------------

void UIManager::EnableBackEvent(bool isEnable) { SetShown(_btnBackEvent.get(), isEnable); }

void UIManager::EnableTextCoin(bool isEnable) {
    SetShown(_coinPanel.get(), isEnable);
    if (isEnable) {
        if (AnimateText* text = _textCoin.get()) text->SetText(UserData::Coin(), false);
    }
}

void UIManager::ActiveCoinPanel(bool isActive) { SetShown(_coinPanel.get(), isActive); }

void UIManager::UpdateCoin() {
    if (AnimateText* text = _textCoin.get()) text->SetText(UserData::Coin(), true);
}

void UIManager::SetActiveBtnBuildHome(bool isActive) {
    // Before the remote values are ready the caller's wish stands.
    if (TallowindSDK::FirebaseManager::IsReady() && !TW_Data::GetBoolData("enable_doll_house")) isActive = false;
    SetShown(_btnBuild.get(), isActive);
}

void UIManager::CheckActiveBtnDollHouse() {
    if (!TW_Data::GetBoolData("enable_doll_house")) SetShown(_btnBuild.get(), false);
}

void UIManager::EnableHalloween(bool isEnable) {
    SetShown(_btnHalloween.get(), isEnable && TW_Data::GetBoolData("enable_halloween"));
}

void UIManager::SetActiveButtonDaily(bool isActive) {
    SetShown(_btnBattle.get(), isActive);
    SetShown(_btnNextStory.get(), isActive);
    if (isActive) {
        SetInteractable(_btnBattle.get(), true);
        SetInteractable(_btnNextStory.get(), true);
    }
}

void UIManager::ActiveButtonSkipStory(bool isActive) {
    if (!TW_Data::GetBoolData("enable_skip")) {
        SetShown(_btnSkip.get(), false);
        return;
    }
    if (isActive) SetShown(_iconAds.get(), UserData::FirstClickSkip());
    SetShown(_btnSkip.get(), isActive);
}

void UIManager::EnableDailyReward(bool isEnable) {
    eng::GameObject* button = _btnDailyReward.get();
    if (!isEnable) {
        ShowDailyEntries(false);
        return;
    }
    if (IsBlockConnection) return;
    if (button && button->transform()->childCount() > 0) {
        SetShown(button->transform()->GetChild(0)->gameObject(), Utils::CheckValidDailyBonus());
    }
    ShowDailyEntries(true);
}

void UIManager::ShowDailyEntries(bool isShown) {
    SetShown(_btnDailyReward.get(), isShown);
    SetShown(_btnCollection.get(), isShown);
}

void UIManager::EnableCollection(bool) {}

void UIManager::EnableSetting(bool isEnable) { SetShown(_btnSetting.get(), isEnable); }

void UIManager::ActiveButton(bool isActive) {
    SetShown(btnSetting.get(), isActive);
    SetShown(_btnCoin.get(), isActive);
    SetActiveBtnBuildHome(isActive);
}

void UIManager::InteractButton() {
    StopRoutine(buttonLock_);
    buttonLock_ = StartRoutine(ButtonLockRoutine());
}

eng::Routine UIManager::ButtonLockRoutine() {
    ActiveButton(false);
    co_await eng::WaitForSeconds(BUTTON_LOCK_TIME);
    ActiveButton(true);
}

void UIManager::InteracableButton(bool isInteractable) {
    if (!Interacable) return;
    SetInteractable(_btnBattle.get(), isInteractable);
    SetInteractable(_btnNextStory.get(), isInteractable);
}

void UIManager::ActiveButtonWhenBuildHome(bool isActive) {
    SetShown(_btnBattle.get(), isActive);
    SetShown(_btnNextStory.get(), isActive);
    SetActiveBtnBuildHome(isActive);
    SetShown(_btnBack.get(), !isActive);
}

void UIManager::EnableBtnStateDairy(bool isActive) {
    ActiveButtonWhenBuildHome(isActive);
    if (GameController* story = GameController::Instance()) story->ActiveHandDiary(isActive);
}

void UIManager::CheckBtnDoneStory() {
    SetActiveButtonDaily(true);
    EnableCollection(true);
    EnableDailyReward(true);
    SetShown(_btnSetting.get(), true);
    const GameController* story = GameController::Instance();
    if (!story || !story->IsHalloweenStory) EnableBtnStateDairy(true);
}

void UIManager::ActiveButtonClickDollHouse(bool isActive) {
    if (isActive) {
        SetShown(_btnBack.get(), true);
        SetShown(_coinPanel.get(), false);
    } else {
        SetShown(_btnBack.get(), false);
        SetShown(_coinPanel.get(), true);
        SetShown(_txtTab.get(), false);
    }
}

void UIManager::SetActiveTag(bool isActive) { SetShown(_tagController.get(), isActive); }

void UIManager::SetDataTag(std::shared_ptr<eng::Sprite> sprite, const std::string& text) {
    TagController* tag = _tagController.get();
    if (!tag) return;
    tag->gameObject()->SetActive(true);
    tag->SetData(std::move(sprite), text);
}

void UIManager::SetCameraForPopup() {
    eng::Transform* layer = _popup.get();
    eng::Canvas* canvas = layer ? layer->gameObject()->GetComponentInParent<eng::Canvas>() : nullptr;
    eng::Camera* cam = _cam.get();
    if (!cam) {
        const CameraController* cameras = CameraController::Instance();
        cam = cameras ? cameras->UICam() : nullptr;
    }
    if (canvas && cam) canvas->SetWorldCamera(cam);
}

void UIManager::CheckShowFakeBanner() { SetShown(_fakeBanner.get(), true); }

// --- Button handlers ---------------------------------------------------------------------------

void UIManager::OnClickNextStory() {
    GameController* story = GameController::Instance();
    if (!Interacable || !story) return;
    SetInteractable(_btnBattle.get(), false);
    SetInteractable(_btnNextStory.get(), false);
    IsShowMrec(false);
    ShowHomeMrec(false);
    story->OnSelectStory();
    SetActiveBtnBuildHome(false);
}

void UIManager::OnClickBaltte() {
    GameController* story = GameController::Instance();
    if (!Interacable || !story) return;
    story->OnEnterBattle();
}

void UIManager::OnCLickSkipStory() {
    if (!Interacable) return;
    if (!UserData::FirstClickSkip()) {
        UserData::FirstClickSkip(true);
        SkipStory();
        return;
    }
    MediationManager* mediation = MediationManager::Instance();
    if (!mediation) {
        eng::Log::Error("TW Error: no advertising front to pay for the skip");
        return;
    }
    eng::Ref<UIManager> self(this);
    mediation->ShowRewarded([self](bool success) {
        UIManager* ui = self.get();
        if (!success || !ui) return;
        if (!UserData::FirstClickSkip()) UserData::FirstClickSkip(true);
        ui->SkipStory();
    });
}

void UIManager::OnClickHalloween() {
    if (!Interacable) return;
    if (InBattleScene()) {
        SetShown(_btnHalloween.get(), false);
        ShowToast(std::string(TEXT_EVENT_IN_BATTLE));
        return;
    }
    if (UserData::IsFirstPlayHalloween()) {
        MediationManager* mediation = MediationManager::Instance();
        if (!mediation) {
            eng::Log::Error("TW Error: no advertising front to pay for the event story");
            return;
        }
        eng::Ref<UIManager> self(this);
        mediation->ShowRewarded([self](bool success) {
            UIManager* ui = self.get();
            if (!success || !ui) return;
            UserData::IsFirstPlayHalloween(true);
            if (!ui->LoadEventStory()) ui->HalloweenFallback("Log Halloween");
        });
        return;
    }
    if (!LoadEventStory()) {
        HalloweenFallback("First Log Halloween");
        return;
    }
    UserData::IsFirstPlayHalloween(true);
    SetShown(_adsHalloween.get(), UserData::IsFirstPlayHalloween());
}

bool UIManager::LoadEventStory() {
    try {
        GameController* story = GameController::Instance();
        if (!story) throw std::runtime_error("no story controller in the scene");
        story->OnLoadStoryHalloween();
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error("TW Error: the event story could not be loaded: {}", e.what());
        return false;
    }
}

void UIManager::HalloweenFallback(const char* warning) {
    if (GameController* story = GameController::Instance()) story->OnSelectStory();
    eng::Log::Warning("{}", warning);
    SetShown(_btnHalloween.get(), false);
}

void UIManager::OnCLickBuildHome() {
    DollHouseController* house = DollHouseController::Instance();
    CameraController* cameras = CameraController::Instance();
    GameManager* boot = GameManager::Instance();
    if (InBattleScene() || !house || !cameras || !boot || !Interacable) return;

    TrackOnce(KEY_DOLLHOUSE_TAP);
    boot->IsShowDollHouse = true;
    EnableDailyReward(false);
    EnableHalloween(false);
    boot->IsShowMrec = false;
    ShowHomeMrec(false);

    ActiveButtonClickDollHouse(true);

    house->UnlockIndexRoom(UserData::IndexUnlockRoom());
    SetNextLevelOpenRoom();
    SetDataDollInRoom();

    eng::Camera* main = cameras->MainCam();
    eng::Transform* camTransform = main ? main->transform() : cameras->transform();
    eng::Tweening::Kill(camTransform);
    Interacable = false;
    eng::Ref<UIManager> self(this);
    eng::TweenMove(camTransform, DOLL_HOUSE_CAM_POS, DOLL_HOUSE_MOVE_TIME).OnComplete([self] {
        UIManager* ui = self.get();
        if (!ui) return;
        DollHouseController* arrived = DollHouseController::Instance();
        if (eng::Prefs::GetInt(KEY_CLICK_DOLL_HOUSE, 0) != 1) {
            if (arrived) arrived->ActiveTut(true);
            eng::Prefs::SetInt(KEY_CLICK_DOLL_HOUSE, 1);
        }
        ui->Interacable = true;
        if (arrived) arrived->UnlockRoom();
        SetShown(ui->_txtTab.get(), true);
    });

    ActiveButtonWhenBuildHome(false);
    house->InitData();
    boot->ActiveNotiDollHouse(false);
}

void UIManager::SetNextLevelOpenRoom() {
    const DollHouseController* house = DollHouseController::Instance();
    if (!house) return;
    const int next = UserData::IndexUnlockRoom() + 1;
    if (next > UserData::MAX_ROOM - 1) return;
    if (next < 0 || next >= static_cast<int>(house->ListRoom.size())) {
        eng::Log::Error("TW Error: the doll house has no room {}; the next-room level stays", next);
        return;
    }
    UserData::LevelUnLockNextRoom(house->ListRoom[static_cast<std::size_t>(next)].OpenLevel);
}

void UIManager::SetDataDollInRoom() {
    DollHouseController* house = DollHouseController::Instance();
    GameManager* boot = GameManager::Instance();
    if (!house) return;
    for (int i = 0; i < UserData::MAX_ROOM; ++i) {
        const int doll = UserData::DollInRoom(i);
        if (doll == -2) continue;
        const std::size_t count = boot ? boot->ListSpriteDoll.size() : 0;
        if (doll < 0 || static_cast<std::size_t>(doll) >= count) {
            eng::Log::Error("TW Error: room {} keeps doll {} of {} pictures; the room stays empty", i, doll, count);
            continue;
        }
        if (!house->SetSpriteDoll(i, boot->ListSpriteDoll[static_cast<std::size_t>(doll)])) {
            eng::Log::Error("TW Error: the doll house has no room {} for its doll", i);
        }
    }
}

void UIManager::OnClickBack() {
    if (!Interacable) return;
    GameManager* boot = GameManager::Instance();
    if (boot) {
        boot->IsShowMrec = true;
        boot->IsShowDollHouse = false;
    }
    ShowDailyEntries(true);
    SetShown(_txtTab.get(), false);
    SetShown(_coinPanel.get(), true);
    if (CameraController* cameras = CameraController::Instance()) cameras->MoveToDailyBook();
    ActiveButtonWhenBuildHome(true);
    EnableHalloween(true);
}

void UIManager::CheckTutClickDollHouse() {
    if (!TW_Data::GetBoolData("enable_doll_house")) return;
    if (UserData::CheckUniqueKey(KEY_TUT_CLICK_HOUSE)) return;
    if (UserData::CurrentLevel() != TUT_DOLL_HOUSE_LEVEL) return;
    TrackOnce(KEY_TUT_CLICK_HOUSE);
    if (!UserData::CheckUniqueKey(KEY_DOLLHOUSE_TAP)) {
        ShowHomeMrec(false);
        // Held only while a camera move is under way: its arrival hands the screen back. With no
        // move coming (a skipped story) the screen would stay frozen, the house button included.
        CameraController* cameras = CameraController::Instance();
        if (cameras && eng::Tweening::IsTweening(cameras->transform())) Interacable = false;
    }
}

// --- Flow operations ---------------------------------------------------------------------------

void UIManager::BackToHome() {
    EnableBackEvent(false);
    eng::Ref<UIManager> self(this);
    ShowSplash(
        true,
        [self] {
            UIManager* ui = self.get();
            if (!ui) return;
            ui->ActiveButtonSkipStory(false);
            if (GameController* story = GameController::Instance()) story->BackToHome();
            ui->StartRoutine(ui->UncoverLater());
        },
        SPLASH_HOLD);
}

eng::Routine UIManager::UncoverLater() {
    co_await eng::WaitForSecondsRealtime(SPLASH_HOLD);
    ShowSplash(false, nullptr, SPLASH_HOLD);
}

void UIManager::BackToMainBook() {
    EnableBackEvent(false);
    if (CameraController* cameras = CameraController::Instance()) cameras->MoveCamera(MAIN_BOOK_CAM_POS);
    if (GameController* story = GameController::Instance()) {
        story->IsHalloweenStory = false;
        story->ActiveFrameBattle(true);
        story->LoadStoryDiary();
    }
    ActiveButtonWhenBuildHome(true);
}

void UIManager::SkipStory() {
    EnableBackEvent(false);
    GameController* story = GameController::Instance();
    if (story) story->IsSkip = true;
    TrackOnce(SkipStoryKey(UserData::CurrentLevel()));
    if (ObjectsManager* effects = ObjectsManager::Instance()) effects->StopEff();
    if (story) {
        story->LoadStoryDiary();
        story->PrepareNextStory();
    }
    SetShown(_btnBattle.get(), false);
    SetShown(_btnNextStory.get(), false);
    ActiveButtonSkipStory(false);
}

void UIManager::ShowSplash(bool isEnable, std::function<void()> callBack, float time) {
    _isShowSplash = isEnable;
    MediationManager* mediation = MediationManager::Instance();
    if (isEnable && mediation) {
        if (mediation->IsShowingMrec) mediation->ShowMrec(false, true);
        if (mediation->IsShowingBanner) mediation->ShowBanner(false, true);
    }
    eng::CanvasGroup* splash = _splashScreen.get();
    PauseGame(false);
    if (!splash) {
        eng::Log::Error("TW Error: the home screen has no splash cover; going on without the fade");
        if (!isEnable && mediation) {
            if (mediation->IsShowingMrec) mediation->ShowMrec(true, true);
            if (mediation->IsShowingBanner) mediation->ShowBanner(true, true);
        }
        if (callBack) callBack();
        return;
    }
    splash->gameObject()->SetActive(true);
    splash->SetAlpha(isEnable ? 0.0f : 1.0f);
    eng::Tweening::Kill(splash);
    eng::Ref<UIManager> self(this);
    splashFade_ = eng::TweenFade(splash, isEnable ? 1.0f : 0.0f, time)
                      .SetUpdate(true)
                      .OnComplete([self, isEnable, callBack = std::move(callBack)] {
                          if (!isEnable) {
                              if (MediationManager* m = MediationManager::Instance()) {
                                  if (m->IsShowingMrec) m->ShowMrec(true, true);
                                  if (m->IsShowingBanner) m->ShowBanner(true, true);
                              }
                          }
                          if (callBack) callBack();
                          if (!isEnable && self) SetShown(self->_splashScreen.get(), false);
                      });
}

void UIManager::ShowToast(const std::string& message) {
    if (!_allowToast) return;
    if (!_toast) {
        eng::Log::Error("TW Error: the home screen has no toast template for \"{}\"", message);
        return;
    }
    eng::Transform* layer = _overLayTop ? _overLayTop.get() : transform();
    eng::GameObject* copy = eng::Instantiate(_toast, layer);
    Toast* toast = copy ? copy->GetComponent<Toast>() : nullptr;
    if (!toast) {
        eng::Log::Error("TW Error: the toast template has no Toast; \"{}\" is not shown", message);
        if (copy) eng::Destroy(copy);
        return;
    }
    copy->transform()->SetLocalPosition({0, 0, 0});
    toast->ShowToast(message, TOAST_HEIGHT, TOAST_TIME);
    _allowToast = false;
    StartRoutine(ToastGateRoutine());
}

eng::Routine UIManager::ToastGateRoutine() {
    co_await eng::WaitForSecondsRealtime(TOAST_GATE);
    _allowToast = true;
}

void UIManager::ShowAdsBreak(std::function<void()> callback) {
    TallowindSDK::Adbreak* frame = _frameAdsBreak.get();
    if (!frame) {
        eng::Log::Error("TW Error: the home screen has no ad-break frame; going on without the countdown");
        if (callback) callback();
        return;
    }
    frame->gameObject()->SetActive(true);
    CheckPosAdsBreak();
    frame->SetData(std::move(callback));
}

void UIManager::CheckPosAdsBreak() {
    TallowindSDK::Adbreak* frame = _frameAdsBreak.get();
    auto* rect = frame ? dynamic_cast<eng::RectTransform*>(frame->transform()) : nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition({ADS_BREAK_X, IsShowMrec() ? ADS_BREAK_Y_MREC : ADS_BREAK_Y});
}

// --- Tap effect --------------------------------------------------------------------------------

void UIManager::Update() {
    if (!IsEnable) return;
    if (eng::Input::GetMouseButtonUp(0)) {
        _isHold = false;
        if (_holdCount < HOLD_THRESHOLD) SpawnClickEffect(eng::Input::mousePosition());
        _holdCount = 0.0f;
    }
    if (eng::Input::GetMouseButtonDown(0)) _isHold = true;
    if (_isHold) _holdCount += eng::Time::deltaTime();
}

void UIManager::LateUpdate() { FollowBattleFrame(); }

void UIManager::FollowBattleFrame() {
    eng::RectTransform* group = _diaryButtons.get();
    if (!group) return;
    const GameController* story = GameController::Instance();
    const DiaryController* diary = story ? story->DiaryBook() : nullptr;
    const eng::GameObject* frame = diary ? diary->FrameBattle() : nullptr;
    const CameraController* cameras = CameraController::Instance();
    const eng::Camera* cam = cameras ? cameras->MainCam() : nullptr;
    if (!frame || !frame->activeInHierarchy() || !cam) {
        group->SetAnchoredPosition(diaryButtonsHome_);
        return;
    }
    // An overlay canvas measures in screen pixels, as the camera's screen points do.
    const eng::Vector3 screen = cam->WorldToScreenPoint(frame->transform()->position());
    group->SetPosition({screen.x, screen.y, group->position().z});
}

void UIManager::SpawnClickEffect(eng::Vector3 screenPos) {
    if (!_clickEffect) return;
    const CameraController* cameras = CameraController::Instance();
    eng::Camera* cam = cameras && cameras->UICam() ? cameras->UICam() : _cam.get();
    if (!cam) return;
    const eng::Vector3 world = cam->ScreenToWorldPoint(screenPos);
    if (eng::GameObject* copy = eng::Instantiate(_clickEffect, transform())) {
        copy->transform()->SetPosition({world.x, world.y, 0.0f});
    }
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
}

// --- Popup launchers ---------------------------------------------------------------------------

template <class T>
T* UIManager::LoadView(eng::Ref<T>& slot, const char* path, eng::Transform* layer) {
    if (T* view = slot.get()) return view;
    auto prefab = eng::Resources::Load<eng::Prefab>(path);
    if (!prefab) {
        eng::Log::Error("TW Error: the view {} could not be loaded", path);
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(prefab, eng::Vector3{0, 0, 0}, eng::math::EulerToQuat({0, 0, 0}), nullptr);
    T* view = go ? go->GetComponent<T>() : nullptr;
    if (!view) {
        eng::Log::Error("TW Error: the view {} has no {} on its root", path, T::kTypeName);
        if (go) eng::Destroy(go);
        return nullptr;
    }
    if (layer)
        go->transform()->SetParent(layer, false);
    else
        eng::Log::Error("TW Error: the home screen has no layer for {}; it stays at the scene root", path);
    slot = view;
    return view;
}

namespace {
// Active, reset to the hidden pose, and drawn above (last) or beneath (first) its layer's others.
void Present(Popup* view, bool last) {
    view->gameObject()->SetActive(true);
    view->Reset();
    if (last)
        view->transform()->SetAsLastSibling();
    else
        view->transform()->SetAsFirstSibling();
}
}  // namespace

void UIManager::ShowRateView() {
    class RateView* view = LoadView(rateView_, RATE_VIEW_PATH, _overLayTop.get());
    if (!view) return;
    std::function<void()> onRated;
    if (IsShowMrec()) {
        onRated = [] {
            if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrectInStory(true);
        };
    }
    view->InitData(std::move(onRated));
    IsShowMrec(false);
    if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrectInStory(false);
    Present(view, true);
    view->OnShow();
}

void UIManager::ShowStoryComplete() {
    class StoryComplete* view = LoadView(storyComplete_, STORY_COMPLETE_PATH, _overLayTop.get());
    if (!view) return;
    EnableTextCoin(true);
    view->gameObject()->SetActive(true);
    view->Reset();
    view->OnShow();
    view->transform()->SetAsFirstSibling();
    if (GameManager* boot = GameManager::Instance()) boot->AddToListSprite();
}

void UIManager::ShowUnlockView(std::shared_ptr<eng::Sprite> preview, std::function<void()> callback) {
    class UnlockView* view = LoadView(unlockView_, UNLOCK_VIEW_PATH, _popup.get());
    if (!view) return;
    EnableTextCoin(true);
    Present(view, true);
    view->SetupUnlock(std::move(preview), std::move(callback));
}

void UIManager::ShowConnectionView() {
    IsBlockConnection = true;
    class ConnectionView* view = LoadView(connectionView_, CONNECTION_VIEW_PATH, _overLayTop.get());
    ShowHomeMrec(false);
    if (!view) return;
    Present(view, true);
    view->OnShow();
}

void UIManager::ShowSettingView() {
    if (class SettingView* open = settingView_.get(); open && open->gameObject()->activeSelf()) return;
    class SettingView* view = LoadView(settingView_, SETTING_VIEW_PATH, _overLayTop.get());
    if (!view) return;
    std::function<void()> onClose;
    if (IsShowMrec()) {
        onClose = [] {
            IsShowMrec(true);
            ShowHomeMrec(true);
        };
    }
    view->Init(std::move(onClose));
    IsShowMrec(false);
    if (AppOpenAdManager* aoa = HomeMrec()) aoa->HideMrec(false);
    Present(view, true);
    view->OnShow();
}

void UIManager::ShowDollHouseScene() {
    Scene* screen = LoadView(DollHouseScene, DOLL_HOUSE_SCENE_PATH, _popup.get());
    if (!screen) return;
    screen->gameObject()->SetActive(true);
    screen->Reset();
    screen->transform()->SetAsLastSibling();
}

void UIManager::ShowRewardView(int type, std::function<void()> callback) {
    if (IsShowPopup) return;
    class RewardView* view = LoadView(rewardView_, REWARD_VIEW_PATH, _overLayTop.get());
    if (!view) return;
    IsShowMrec(false);
    ShowHomeMrec(false);
    EnableTextCoin(true);
    view->gameObject()->SetActive(true);
    view->Reset();
    view->SetType(type, std::move(callback));
    view->transform()->SetAsFirstSibling();
}

void UIManager::ShowRewardViewInButton(int type) {
    if (IsShowPopup) return;
    class RewardView* view = LoadView(rewardView_, REWARD_VIEW_PATH, _overLayTop.get());
    if (!view) return;
    std::function<void()> onDone;
    if (IsShowMrec()) {
        onDone = [] {
            if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrectInStory(true);
        };
    }
    EnableTextCoin(true);
    Present(view, false);
    view->SetType(type, std::move(onDone));
    IsShowMrec(false);
    ShowHomeMrec(false);
}

void UIManager::ShowDailyRewardView() {
    if (IsBlockConnection || IsShowPopup) return;
    class DailyRewardView* view = LoadView(dailyRewardView_, DAILY_REWARD_VIEW_PATH, _popup.get());
    if (!view) return;
    IsShowMrec(false);
    SetActiveBtnBuildHome(false);
    ShowHomeMrec(false);
    SetShown(_btnSetting.get(), false);
    EnableHalloween(false);
    Present(view, true);
    view->OnShow();
}

void UIManager::ShowCollectionView() {
    if (IsBlockConnection || IsShowPopup) return;
    class CollectionView* view = LoadView(collectionView_, COLLECTION_VIEW_PATH, _popup.get());
    if (!view) return;
    IsShowMrec(false);
    Present(view, true);
    view->OnShow();
}
