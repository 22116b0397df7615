/*
 * Acts as the front of the home screen: other code calls this singleton, and it passes the work to
 * helpers for buttons, coins, popups, toasts, splash, taps and the diary buttons. Fields fills
 * those helpers, Awake binds the clicks and sets the starting state, and the handlers then drive
 * GameController and the advertising front. Interacable is the shared switch that several handlers
 * check before acting. Callbacks that may outlive the screen hold a Ref to it and check that
 * first.
 */
#include "game/shell/UIManager.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CameraController.h"
#include "game/core/UserData.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/TagController.h"
#include "game/shell/AnimateText.h"
#include "game/shell/DollHouseEntry.h"
#include "game/shell/HomeScreenShared.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/Adbreak.h"
#include "sdk/Mediation/MediationManager.h"

#include <exception>
#include <stdexcept>

using shell::SetShown;
using TallowindSDK::MediationManager;

std::string UIManager::SkipStoryKey(int level) { return std::string(KEY_SKIP_STORY) + std::to_string(level); }

// Most entries land in a helper's member rather than in this class. Mind the near twins
// "_btnSetting" and "btnSetting": they fill two different members, and only the second gets a
// click handler in BindButtons.
void UIManager::Fields(eng::FieldVisitor& v) {
    v("_popup", _popup);
    v("_overLay", _overLay);
    v("_overLayTop", _overLayTop);
    v("_toast", toasts_.toast);
    v("_splashScreen", splash_.cover);
    v("_clickEffect", tap_.effect);
    v("_cam", tap_.cam);
    v("_coinPanel", coins_.panel);
    v("_textCoin", coins_.text);
    v("_iconCoin", coins_.icon);
    v("_btnSetting", buttons_._btnSetting);
    v("_btnDailyReward", buttons_._btnDailyReward);
    v("_tagController", buttons_._tagController);
    v("_btnNextStory", buttons_._btnNextStory);
    v("_btnBattle", buttons_._btnBattle);
    v("_btnBuild", buttons_._btnBuild);
    v("_btnBack", buttons_._btnBack);
    v("_btnSkip", buttons_._btnSkip);
    v("btnSetting", buttons_.btnSetting);
    v("_btnCoin", buttons_._btnCoin);
    v("_btnHalloween", buttons_._btnHalloween);
    v("_btnBackEvent", buttons_._btnBackEvent);
    v("_iconAds", buttons_._iconAds);
    v("_txtTab", buttons_._txtTab);
    v("_adsHalloween", buttons_._adsHalloween);
    v("_verticalLayout", buttons_._verticalLayout);
    v("_frameAdsBreak", _frameAdsBreak);
    v("_fakeBanner", buttons_._fakeBanner);
    v("_notiDollHouse", buttons_._notiDollHouse);
    v("_btnCollection", buttons_._btnCollection);
    v("_btnGallery", buttons_._btnGallery);
    v("_diaryButtons", diaryButtons_.group);
}

void UIManager::Awake() {
    // The base registers the singleton first, so code reached from the rest of Awake can find the
    // instance.
    Singleton<UIManager>::Awake();
    BindButtons();
    diaryButtons_.Init();
    // The screen's starting state is set here rather than in Start: the story flow's Start opens
    // a returning player's diary, which shows the coin panel and the home buttons again, and no
    // Start of ours may run after it and hide them.
    coins_.SetActive(false);
    buttons_.EnableSetting(false);
    EnableHalloween(false);
    buttons_.ShowDailyEntries(false);
    CheckShowFakeBanner();
    // Go by the use of this flag, not its name: OnClickHalloween sets it once the event story has
    // loaded for free. True therefore means the next entry costs an advertisement, and the mark
    // for it is shown.
    SetShown(buttons_._adsHalloween.get(), UserData::IsFirstPlayHalloween());
}

void UIManager::BindButtons() {
    // Ties a button to a handler that takes no arguments. An empty field is skipped, so a scene
    // may lack any of these buttons. The listener holds a Ref because a button can outlive this
    // manager.
    auto bind = [this](const eng::Ref<eng::Button>& button, void (UIManager::*handler)()) {
        if (eng::Button* b = button.get()) {
            eng::Ref<UIManager> self(this);
            b->onClick().AddListener([self, handler] {
                if (UIManager* ui = self.get()) (ui->*handler)();
            });
        }
    };
    bind(buttons_._btnNextStory, &UIManager::OnClickNextStory);
    bind(buttons_._btnBattle, &UIManager::OnClickBaltte);
    bind(buttons_._btnBuild, &UIManager::OnCLickBuildHome);
    bind(buttons_._btnBack, &UIManager::OnClickBack);
    bind(buttons_._btnSkip, &UIManager::OnCLickSkipStory);
    bind(buttons_._btnHalloween, &UIManager::OnClickHalloween);
    bind(buttons_._btnBackEvent, &UIManager::BackToHome);
    bind(buttons_.btnSetting, &UIManager::ShowSettingView);
    bind(buttons_._btnCollection, &UIManager::ShowCollectionView);
    bind(buttons_._btnGallery, &UIManager::ShowGalleryView);
    // Bound by hand because its handler needs an argument, which the helper above cannot pass.
    if (eng::Button* coin = buttons_._btnCoin.get()) {
        eng::Ref<UIManager> self(this);
        coin->onClick().AddListener([self] {
            if (UIManager* ui = self.get()) ui->ShowRewardViewInButton(FREE_REWARD_TYPE);
        });
    }
    // This field holds the whole object rather than its Button, so the component has to be looked
    // up first.
    if (eng::GameObject* daily = buttons_._btnDailyReward.get()) {
        if (auto* b = daily->GetComponent<eng::Button>()) {
            eng::Ref<UIManager> self(this);
            b->onClick().AddListener([self] {
                if (UIManager* ui = self.get()) ui->ShowDailyRewardView();
            });
        }
    }
}

// --- Accessors ---------------------------------------------------------------------------------

eng::Vector3 UIManager::CoinPos() const { return coins_.IconPos(); }
// The accessors below hand out plain pointers taken from Refs. A result can be null when the field
// is empty or its object is gone, so check it on each use rather than storing it.
TallowindSDK::Adbreak* UIManager::AdBreak() const { return _frameAdsBreak.get(); }
eng::Button* UIManager::BtnBack() const { return buttons_._btnBack.get(); }
eng::GameObject* UIManager::TxtTab() const { return buttons_._txtTab.get(); }
eng::Button* UIManager::BtnBuild() const { return buttons_._btnBuild.get(); }
eng::Button* UIManager::BtnHalloween() const { return buttons_._btnHalloween.get(); }
eng::Button* UIManager::BtnSkip() const { return buttons_._btnSkip.get(); }
eng::Button* UIManager::BtnNextStory() const { return buttons_._btnNextStory.get(); }
eng::Button* UIManager::BtnBattle() const { return buttons_._btnBattle.get(); }
eng::GameObject* UIManager::IconAds() const { return buttons_._iconAds.get(); }
eng::GameObject* UIManager::AdsHalloween() const { return buttons_._adsHalloween.get(); }
eng::GameObject* UIManager::BtnDailyReward() const { return buttons_._btnDailyReward.get(); }
eng::Button* UIManager::BtnCollection() const { return buttons_._btnCollection.get(); }
eng::Button* UIManager::BtnGallery() const { return buttons_._btnGallery.get(); }
eng::GameObject* UIManager::CoinPanel() const { return coins_.panel.get(); }
eng::GameObject* UIManager::FakeBanner() const { return buttons_._fakeBanner.get(); }
eng::GameObject* UIManager::NotiDollHouse() const { return buttons_._notiDollHouse.get(); }
eng::Transform* UIManager::PopupLayer() const { return _popup.get(); }
eng::Transform* UIManager::OverLayTop() const { return _overLayTop.get(); }

// These methods have the same names as the types they return. Inside the class the plain name
// means the method, so a member body that needs the type must write `class SettingView` or
// `::SettingView`.
SettingView* UIManager::SettingView() const { return popups_.settingView.get(); }
StoryComplete* UIManager::StoryComplete() const { return popups_.storyComplete.get(); }
UnlockView* UIManager::UnlockView() const { return popups_.unlockView.get(); }
RateView* UIManager::RateView() const { return popups_.rateView.get(); }
RewardView* UIManager::RewardView() const { return popups_.rewardView.get(); }
DailyRewardView* UIManager::DailyRewardView() const { return popups_.dailyRewardView.get(); }
CollectionView* UIManager::CollectionView() const { return popups_.collectionView.get(); }
ConnectionView* UIManager::ConnectionView() const { return popups_.connectionView.get(); }
LeaveStoryView* UIManager::LeaveStoryView() const { return popups_.leaveStoryView.get(); }
GalleryView* UIManager::GalleryView() const { return popups_.galleryView.get(); }

// --- Visibility --------------------------------------------------------------------------------

void UIManager::EnableBackEvent(bool isEnable) { buttons_.EnableBackEvent(isEnable); }
void UIManager::EnableTextCoin(bool isEnable) { coins_.Enable(isEnable); }
void UIManager::ActiveCoinPanel(bool isActive) { coins_.SetActive(isActive); }
void UIManager::UpdateCoin() { coins_.Update(); }
void UIManager::SetActiveBtnBuildHome(bool isActive) { buttons_.SetActiveBtnBuildHome(isActive); }
void UIManager::CheckActiveBtnDollHouse() { buttons_.CheckActiveBtnDollHouse(); }
void UIManager::EnableHalloween(bool isEnable) { buttons_.EnableHalloween(isEnable); }
void UIManager::SetActiveButtonDaily(bool isActive) { buttons_.SetActiveButtonDaily(isActive); }
void UIManager::ActiveButtonSkipStory(bool isActive) { buttons_.ActiveButtonSkipStory(isActive); }
// The helper does not know IsBlockConnection, so its current value is handed over with each call;
// a later change of the flag has no effect until this is called again.
void UIManager::EnableDailyReward(bool isEnable) { buttons_.EnableDailyReward(isEnable, IsBlockConnection); }
void UIManager::EnableCollection(bool) {}
void UIManager::EnableSetting(bool isEnable) { buttons_.EnableSetting(isEnable); }
void UIManager::ActiveButton(bool isActive) { buttons_.ActiveButton(isActive); }

// Switches the buttons off for BUTTON_LOCK_TIME. A repeated call restarts the wait instead of
// adding a second one: if the lock were 1 second, calls at 0.0 and 0.5 would unlock at 1.5,
// whereas two running routines would unlock at 1.0.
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
    // With Interacable off, requests to enable and to disable are both ignored, so the buttons
    // keep the state they had.
    if (!Interacable) return;
    buttons_.InteracableButton(isInteractable);
}

void UIManager::ActiveButtonWhenBuildHome(bool isActive) { buttons_.ActiveButtonWhenBuildHome(isActive); }

// Home buttons and the diary's hand change together here; ActiveButtonWhenBuildHome alone leaves
// the hand as it is.
void UIManager::EnableBtnStateDairy(bool isActive) {
    ActiveButtonWhenBuildHome(isActive);
    if (GameController* story = GameController::Instance()) story->ActiveHandDiary(isActive);
}

void UIManager::CheckBtnDoneStory() {
    SetActiveButtonDaily(true);
    EnableCollection(true);
    EnableDailyReward(true);
    buttons_.EnableSetting(true);
    const GameController* story = GameController::Instance();
    // During the event story the diary buttons and hand stay as they are. Without a story
    // controller the ordinary case is assumed.
    if (!story || !story->IsHalloweenStory) EnableBtnStateDairy(true);
}

void UIManager::ActiveButtonClickDollHouse(bool isActive) {
    buttons_.ActiveButtonClickDollHouse(isActive, coins_.panel.get());
}

void UIManager::SetActiveTag(bool isActive) { buttons_.SetActiveTag(isActive); }

void UIManager::SetDataTag(std::shared_ptr<eng::Sprite> sprite, const std::string& text) {
    buttons_.SetDataTag(std::move(sprite), text);
}

// Gives the popup layer's canvas a camera to draw with. The screen's own camera is preferred and
// the rig's is the fallback, the reverse of the order in TapEffect::Spawn. Unless both a canvas
// and a camera are found, nothing changes.
void UIManager::SetCameraForPopup() {
    eng::Transform* layer = _popup.get();
    eng::Canvas* canvas = layer ? layer->gameObject()->GetComponentInParent<eng::Canvas>() : nullptr;
    eng::Camera* cam = tap_.cam.get();
    if (!cam) {
        const CameraController* cameras = CameraController::Instance();
        cam = cameras ? cameras->UICam() : nullptr;
    }
    if (canvas && cam) canvas->SetWorldCamera(cam);
}

void UIManager::CheckShowFakeBanner() { SetShown(buttons_._fakeBanner.get(), true); }

// --- Button handlers ---------------------------------------------------------------------------

void UIManager::OnClickNextStory() {
    GameController* story = GameController::Instance();
    if (!Interacable || !story) return;
    // The buttons are locked and the medium rectangle is put away before the story is selected.
    // Clearing the flag also matters to CheckPosAdsBreak, which reads it to place the ad-break
    // frame.
    buttons_.LockStoryButtons();
    shell::IsShowMrec(false);
    shell::ShowHomeMrec(false);
    story->OnSelectStory();
    SetActiveBtnBuildHome(false);
}

void UIManager::OnClickBaltte() {
    GameController* story = GameController::Instance();
    if (!Interacable || !story) return;
    story->OnEnterBattle();
}

// The first skip is free and is recorded at once; later ones must be paid with a completed
// rewarded advertisement. If the advertising front is missing or the advertisement is not
// completed, the story simply goes on.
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
    // The advertisement can end after this screen has been destroyed, so its callback must not
    // rely on `this`.
    eng::Ref<UIManager> self(this);
    mediation->ShowRewarded([self](bool success) {
        UIManager* ui = self.get();
        if (!success || !ui) return;
        if (!UserData::FirstClickSkip()) UserData::FirstClickSkip(true);
        ui->SkipStory();
    });
}

// Opens the event story in one of three ways: in battle it only hides the button and shows a
// message, the first entry is free, and later entries go through a rewarded advertisement. Both
// entries fall back to the ordinary story when loading fails.
void UIManager::OnClickHalloween() {
    if (!Interacable) return;
    if (shell::InBattleScene()) {
        SetShown(buttons_._btnHalloween.get(), false);
        ShowToast(std::string(TEXT_EVENT_IN_BATTLE));
        return;
    }
    // True here means the free entry has been used, since the end of this method sets the flag
    // after a successful load.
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
    // The flag is set only after loading succeeds, so a failed attempt does not use up the free
    // entry.
    if (!LoadEventStory()) {
        HalloweenFallback("First Log Halloween");
        return;
    }
    UserData::IsFirstPlayHalloween(true);
    SetShown(buttons_._adsHalloween.get(), UserData::IsFirstPlayHalloween());
}

bool UIManager::LoadEventStory() {
    try {
        GameController* story = GameController::Instance();
        // Thrown so that a missing controller takes the same path as a failed load: one log line
        // and a false result. A plain false from OnLoadStoryHalloween passes through without a log
        // line here.
        if (!story) throw std::runtime_error("no story controller in the scene");
        return story->OnLoadStoryHalloween();
    } catch (const std::exception& e) {
        eng::Log::Error("TW Error: the event story could not be loaded: {}", e.what());
        return false;
    }
}

// Sends the player on to the ordinary story and hides the event button, so the entry that just
// failed is not offered again at once.
void UIManager::HalloweenFallback(const char* warning) {
    if (GameController* story = GameController::Instance()) story->OnSelectStory();
    // The text goes in as an argument, not as the format, so braces inside it would be printed as
    // they are.
    eng::Log::Warning("{}", warning);
    SetShown(buttons_._btnHalloween.get(), false);
}

// The doll-house steps live in doll_house_entry. Enter and Leave receive buttons_ explicitly
// because the button set is a member of this class.
void UIManager::OnCLickBuildHome() { doll_house_entry::Enter(*this, buttons_); }
void UIManager::OnClickBack() { doll_house_entry::Leave(*this, buttons_); }
void UIManager::SetNextLevelOpenRoom() { doll_house_entry::SetNextLevelOpenRoom(); }
void UIManager::SetDataDollInRoom() { doll_house_entry::SetDataDollInRoom(); }
void UIManager::CheckTutClickDollHouse() { doll_house_entry::CheckTutClickDollHouse(*this); }

// --- Flow operations ---------------------------------------------------------------------------

void UIManager::BackToHome() {
    EnableBackEvent(false);
    eng::Ref<UIManager> self(this);
    // The change of screen waits in the callback, so it happens only when the cover has finished
    // fading in. SPLASH_HOLD serves three times: if it were 0.5, the cover would be full at 0.5,
    // start to clear at 1.0 and be gone at 1.5.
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
    // Real seconds, to match the splash, which also fades on unscaled time; a paused game cannot
    // leave the cover up.
    co_await eng::WaitForSecondsRealtime(SPLASH_HOLD);
    ShowSplash(false, nullptr, SPLASH_HOLD);
}

// Returns to the diary directly, without the splash that BackToHome uses.
void UIManager::BackToMainBook() {
    EnableBackEvent(false);
    if (CameraController* cameras = CameraController::Instance()) cameras->MoveCamera(MAIN_BOOK_CAM_POS);
    if (GameController* story = GameController::Instance()) {
        // Cleared before LoadStoryDiary, so the diary loads as the ordinary one, and
        // CheckBtnDoneStory will again enable the diary buttons.
        story->IsHalloweenStory = false;
        story->ActiveFrameBattle(true);
        story->LoadStoryDiary();
    }
    ActiveButtonWhenBuildHome(true);
}

void UIManager::SkipStory() {
    EnableBackEvent(false);
    GameController* story = GameController::Instance();
    // Set ahead of LoadStoryDiary and PrepareNextStory, so both run with the skip already marked.
    if (story) story->IsSkip = true;
    // The key takes the level current at this moment, before the story is moved on below, so the
    // count goes to the story being skipped.
    shell::TrackOnce(SkipStoryKey(UserData::CurrentLevel()));
    if (ObjectsManager* effects = ObjectsManager::Instance()) effects->StopEff();
    if (story) {
        story->LoadStoryDiary();
        story->PrepareNextStory();
    }
    buttons_.HideStoryButtons();
    ActiveButtonSkipStory(false);
}

void UIManager::ShowSplash(bool isEnable, std::function<void()> callBack, float time) {
    // This manager is the owner named in SplashCover::Show, so the cover's fade is tied to its
    // life.
    splash_.Show(this, isEnable, std::move(callBack), time);
}

void UIManager::ShowToast(const std::string& message) {
    // If the top overlay is missing, the gate puts the toast under this manager instead. Messages
    // that arrive while the gate is shut are dropped, so do not rely on this for text the player
    // must see.
    toasts_.Show(*this, _overLayTop.get(), message, TOAST_HEIGHT, TOAST_TIME, TOAST_GATE);
}

// Shows the countdown frame and hands it the callback. The caller's flow depends on that callback,
// so when there is no frame it is called at once instead of being lost.
void UIManager::ShowAdsBreak(std::function<void()> callback) {
    TallowindSDK::Adbreak* frame = _frameAdsBreak.get();
    if (!frame) {
        eng::Log::Error("TW Error: the home screen has no ad-break frame; going on without the countdown");
        // An empty std::function throws when called, hence the check.
        if (callback) callback();
        return;
    }
    frame->gameObject()->SetActive(true);
    // Placed on each showing, because the medium rectangle may have come or gone since the last
    // one.
    CheckPosAdsBreak();
    frame->SetData(std::move(callback));
}

void UIManager::CheckPosAdsBreak() {
    TallowindSDK::Adbreak* frame = _frameAdsBreak.get();
    auto* rect = frame ? dynamic_cast<eng::RectTransform*>(frame->transform()) : nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition({ADS_BREAK_X, shell::IsShowMrec() ? ADS_BREAK_Y_MREC : ADS_BREAK_Y});
}

// --- Per frame ---------------------------------------------------------------------------------

void UIManager::Update() {
    // While IsEnable is off, taps leave no effect and the hold time is not advanced.
    if (!IsEnable) return;
    tap_.Update(transform());
}

// Follows in the late pass, after the frame's Update calls, so the diary buttons take up positions
// already settled for this frame.
void UIManager::LateUpdate() { diaryButtons_.Follow(); }

// --- Popup launchers ---------------------------------------------------------------------------

void UIManager::ShowRateView() { popups_.ShowRateView(*this); }
// The view calls back into this manager as it opens: its OnShow turns off the skip and build-home
// buttons.
void UIManager::ShowStoryComplete() { popups_.ShowStoryComplete(*this); }
void UIManager::ShowUnlockView(std::shared_ptr<eng::Sprite> preview, std::function<void()> callback) {
    // Both arguments are moved on, so the preview and callback belong to the popup helper from
    // here and must not be read again in this method.
    popups_.ShowUnlockView(*this, std::move(preview), std::move(callback));
}
void UIManager::ShowConnectionView() { popups_.ShowConnectionView(*this); }
void UIManager::ShowSettingView() { popups_.ShowSettingView(*this); }
void UIManager::ShowDollHouseScene() { popups_.ShowDollHouseScene(*this, DollHouseScene); }
void UIManager::ShowRewardView(int type, std::function<void()> callback) {
    popups_.ShowRewardView(*this, type, std::move(callback));
}
void UIManager::ShowRewardViewInButton(int type) { popups_.ShowRewardViewInButton(*this, type); }
void UIManager::ShowDailyRewardView() { popups_.ShowDailyRewardView(*this); }
void UIManager::ShowCollectionView() { popups_.ShowCollectionView(*this); }
void UIManager::ShowLeaveStoryView() { popups_.ShowLeaveStoryView(*this); }
void UIManager::ShowGalleryView() { popups_.ShowGalleryView(*this); }
