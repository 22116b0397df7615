#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <memory>

namespace eng {
class Sprite;
class Transform;
}  // namespace eng
class CollectionView;
class ConnectionView;
class DailyRewardView;
class LeaveStoryView;
class GalleryView;
class RateView;
class RewardView;
class DollHouseScene;
class Scene;
class SettingView;
class StoryComplete;
class UIManager;
class UnlockView;

// Opens the home screen's popups. Each view is loaded once from its path under its layer and
// reused while it lives; what a popup does to the rest of the screen goes through `ui`.
class PopupLauncher {
public:
    void ShowRateView(UIManager& ui);
    void ShowStoryComplete(UIManager& ui);
    void ShowUnlockView(UIManager& ui, std::shared_ptr<eng::Sprite> preview, std::function<void()> callback);
    void ShowConnectionView(UIManager& ui);
    void ShowSettingView(UIManager& ui);
    void ShowDollHouseScene(UIManager& ui, eng::Ref<DollHouseScene>& slot);
    void ShowRewardView(UIManager& ui, int type, std::function<void()> callback);
    void ShowRewardViewInButton(UIManager& ui, int type);
    void ShowDailyRewardView(UIManager& ui);
    void ShowCollectionView(UIManager& ui);
    void ShowLeaveStoryView(UIManager& ui);
    void ShowGalleryView(UIManager& ui);

    eng::Ref<SettingView> settingView;
    eng::Ref<StoryComplete> storyComplete;
    eng::Ref<UnlockView> unlockView;
    eng::Ref<RateView> rateView;
    eng::Ref<RewardView> rewardView;
    eng::Ref<DailyRewardView> dailyRewardView;
    eng::Ref<CollectionView> collectionView;
    eng::Ref<ConnectionView> connectionView;
    eng::Ref<LeaveStoryView> leaveStoryView;
    eng::Ref<GalleryView> galleryView;
};
