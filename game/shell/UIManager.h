#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/shell/BattleFrameFollower.h"
#include "game/shell/CoinCounter.h"
#include "game/shell/HomeButtons.h"
#include "game/shell/PopupLauncher.h"
#include "game/shell/SplashCover.h"
#include "game/shell/TapEffect.h"
#include "game/shell/ToastGate.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Prefab;
class RectTransform;
class Sprite;
class Transform;
}  // namespace eng
class AnimateText;
class TagController;
class Scene;
class SettingView;
class StoryComplete;
class UnlockView;
class RateView;
class RewardView;
class DailyRewardView;
class CollectionView;
class ConnectionView;
class LeaveStoryView;
class GalleryView;
namespace TallowindSDK {
class Adbreak;
}

// The interface layer of the main scene: the home screen's buttons, the coin panel, the splash
// that covers scene changes and interstitials, toasts, the tap effect, the story-goal tag, every
// popup launcher, and the flags the touch code reads before reacting to a touch. Each of these
// is a part of its own; this class holds the scene's bindings and the flows across them.
class UIManager : public Singleton<UIManager> {
    ENG_TYPE(UIManager)
public:
    static constexpr float HOLD_THRESHOLD = TapEffect::HOLD_THRESHOLD;
    static constexpr float TOAST_GATE = 0.6f;  // real seconds between two toasts
    static constexpr float TOAST_HEIGHT = 300.0f;
    static constexpr float TOAST_TIME = 3.0f;
    static constexpr float BUTTON_LOCK_TIME = 1.1f;  // game seconds of InteractButton
    static constexpr float SPLASH_HOLD = 0.5f;       // BackToHome keeps the cover this long
    static constexpr float ADS_BREAK_X = -71.5f;
    static constexpr float ADS_BREAK_Y_MREC = -80.0f;  // home MREC wanted
    static constexpr float ADS_BREAK_Y = 375.0f;       // otherwise
    static constexpr int TUT_DOLL_HOUSE_LEVEL = 3;
    static constexpr int FREE_REWARD_TYPE = 0;  // the coin button's reward
    static constexpr float DOLL_HOUSE_MOVE_TIME = 1.0f;
    static inline const eng::Vector3 DOLL_HOUSE_CAM_POS{40.0f, 0.0f, -65.0f};
    static inline const eng::Vector3 MAIN_BOOK_CAM_POS{0.0f, 9.0f, -65.0f};

    static constexpr const char* SETTING_VIEW_PATH = "Views/SettingView";
    static constexpr const char* RATE_VIEW_PATH = "Views/RateView";
    static constexpr const char* CONNECTION_VIEW_PATH = "Views/ConnectionView";
    static constexpr const char* DAILY_REWARD_VIEW_PATH = "Views/DailyRewardView";
    static constexpr const char* COLLECTION_VIEW_PATH = "Views/CollectionView";
    static constexpr const char* REWARD_VIEW_PATH = "Views/RewardView";
    static constexpr const char* UNLOCK_VIEW_PATH = "Views/UnlockView";
    static constexpr const char* STORY_COMPLETE_PATH = "Views/StoryComplete";
    static constexpr const char* DOLL_HOUSE_SCENE_PATH = "Scene/DollHouseScene";
    static constexpr const char* LEAVE_STORY_VIEW_PATH = "Views/LeaveStoryView";
    static constexpr const char* GALLERY_VIEW_PATH = "Views/GalleryView";

    // Preference keys written by the home screen.
    static constexpr std::string_view KEY_DOLLHOUSE_TAP = "Dollhouse_tap";
    static constexpr std::string_view KEY_TUT_CLICK_HOUSE = "tutclickHouse";
    static constexpr std::string_view KEY_CLICK_DOLL_HOUSE = "click_doll_house";
    static constexpr std::string_view KEY_SKIP_STORY = "Skip_story_";
    static constexpr std::string_view TEXT_EVENT_IN_BATTLE = "Ads is not available!";

    // "Skip_story_" followed by the level.
    static std::string SkipStoryKey(int level);

    void Fields(eng::FieldVisitor& v) override;

    // --- Flags read by the touch code -------------------------------------------------------
    bool IsShowPopup = false;
    bool IsBlockConnection = false;
    bool IsEnable = false;
    bool Interacable = true;
    bool IsShowSplash() const { return splash_.IsShown(); }

    // --- Read-only accessors ----------------------------------------------------------------
    eng::Vector3 CoinPos() const;
    // The ad-break countdown frame.
    TallowindSDK::Adbreak* AdBreak() const;
    eng::Button* BtnBack() const;
    eng::GameObject* TxtTab() const;
    eng::Button* BtnBuild() const;
    eng::Button* BtnHalloween() const;
    eng::Button* BtnSkip() const;
    eng::Button* BtnNextStory() const;
    eng::Button* BtnBattle() const;
    eng::GameObject* IconAds() const;
    eng::GameObject* AdsHalloween() const;
    eng::GameObject* BtnDailyReward() const;
    eng::Button* BtnCollection() const;
    eng::Button* BtnGallery() const;
    eng::GameObject* CoinPanel() const;
    eng::GameObject* FakeBanner() const;
    // The marker on the doll-house button.
    eng::GameObject* NotiDollHouse() const;
    eng::Transform* PopupLayer() const;
    eng::Transform* OverLayTop() const;

    // The loaded views, or none until first shown (or once destroyed).
    class SettingView* SettingView() const;
    class StoryComplete* StoryComplete() const;
    class UnlockView* UnlockView() const;
    class RateView* RateView() const;
    class RewardView* RewardView() const;
    class DailyRewardView* DailyRewardView() const;
    class CollectionView* CollectionView() const;
    class ConnectionView* ConnectionView() const;
    class LeaveStoryView* LeaveStoryView() const;
    class GalleryView* GalleryView() const;
    // The loaded doll-house screen, or none.
    eng::Ref<class DollHouseScene> DollHouseScene;

    // --- Visibility -------------------------------------------------------------------------
    void EnableBackEvent(bool isEnable);
    void EnableTextCoin(bool isEnable);
    void ActiveCoinPanel(bool isActive);
    void UpdateCoin();
    // "enable_doll_house" false forces the button hidden once the remote values are ready.
    void SetActiveBtnBuildHome(bool isActive);
    void CheckActiveBtnDollHouse();
    void EnableHalloween(bool isEnable);
    void SetActiveButtonDaily(bool isActive);
    void ActiveButtonSkipStory(bool isActive);
    // Does nothing at all when asked to show while the connection notice is up. The collection
    // button comes and goes with the daily-reward button: both open home-screen popups.
    void EnableDailyReward(bool isEnable);
    void EnableCollection(bool isEnable);
    void EnableSetting(bool isEnable);
    void ActiveButton(bool isActive);
    // Hides the settings and coin buttons for BUTTON_LOCK_TIME game seconds.
    void InteractButton();
    void InteracableButton(bool isInteractable);
    void ActiveButtonWhenBuildHome(bool isActive);
    void EnableBtnStateDairy(bool isActive);
    void CheckBtnDoneStory();
    void ActiveButtonClickDollHouse(bool isActive);
    void SetActiveTag(bool isActive);
    void SetDataTag(std::shared_ptr<eng::Sprite> sprite, const std::string& text);
    void SetCameraForPopup();
    void CheckShowFakeBanner();

    // --- Button handlers --------------------------------------------------------------------
    void OnClickNextStory();
    void OnClickBaltte();
    void OnCLickBuildHome();
    void OnClickBack();
    // The first skip is free; later ones cost a rewarded advertisement.
    void OnCLickSkipStory();
    // The first event-story play is free; later ones cost a rewarded advertisement.
    void OnClickHalloween();
    void ShowRewardViewInButton(int type);

    // --- Flow operations --------------------------------------------------------------------
    void BackToHome();
    void BackToMainBook();
    void SkipStory();
    void CheckTutClickDollHouse();
    // Fades the full-screen cover in (isEnable) or out over `time` seconds of unscaled time,
    // then calls callBack. A second call stops a running fade; its callback never runs.
    void ShowSplash(bool isEnable, std::function<void()> callBack, float time);
    // At most one toast starts per TOAST_GATE real seconds; messages in between are dropped.
    void ShowToast(const std::string& message);
    void ShowAdsBreak(std::function<void()> callback);
    void CheckPosAdsBreak();
    void SetNextLevelOpenRoom();
    void SetDataDollInRoom();

    // --- Popup launchers: each view is loaded once from its path and reused ------------------
    void ShowRateView();
    void ShowStoryComplete();
    void ShowUnlockView(std::shared_ptr<eng::Sprite> preview, std::function<void()> callback);
    // Opens the connection notice and raises IsBlockConnection until it is closed.
    void ShowConnectionView();
    void ShowSettingView();
    void ShowDollHouseScene();
    void ShowRewardView(int type, std::function<void()> callback);
    void ShowDailyRewardView();
    void ShowCollectionView();
    // The question the back button asks before leaving a story.
    void ShowLeaveStoryView();
    // Every photograph so far, each with the save-picture control; refused while a popup is open.
    void ShowGalleryView();

    // Time the current touch has been held, in seconds.
    float HoldCount() const { return tap_.HoldCount(); }
    bool AllowToast() const { return toasts_.Allow(); }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Hands the event story to the story flow; false when it could not be loaded.
    bool LoadEventStory();
    // The event story could not be loaded: log and hide the event button.
    void HalloweenFallback(const char* warning);
    void BindButtons();
    eng::Routine ButtonLockRoutine();
    eng::Routine UncoverLater();

    eng::Ref<eng::Transform> _popup;
    eng::Ref<eng::Transform> _overLay;
    eng::Ref<eng::Transform> _overLayTop;
    eng::Ref<TallowindSDK::Adbreak> _frameAdsBreak;

    HomeButtons buttons_;
    CoinCounter coins_;
    SplashCover splash_;
    ToastGate toasts_;
    TapEffect tap_;
    BattleFrameFollower diaryButtons_;
    PopupLauncher popups_;
    eng::RoutineHandle buttonLock_;
};
