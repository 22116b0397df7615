/*
 * Opens the popups on request: loads the view, hands it its data or callback, makes it active in
 * the hidden pose and starts its entrance. LoadView, SetHomeMrecAside and Present hold the shared
 * steps, while the Show methods differ in layer, drawing order and the states in which they
 * refuse. The IsShowMrec flag is shared by many of them, and it has to be read before it is
 * cleared, or the callback that restores the MREC is never made.
 */
#include "game/shell/PopupLauncher.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/shell/CollectionView.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/GalleryView.h"
#include "game/shell/HomeScreenShared.h"
#include "game/shell/LeaveStoryView.h"
#include "game/shell/RateView.h"
#include "game/shell/RewardView.h"
#include "game/shell/Scene.h"
#include "game/shell/SettingView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UIManager.h"
#include "game/shell/UnlockView.h"

using shell::HomeMrec;
using shell::IsShowMrec;
using shell::ShowHomeMrec;

namespace {

// Loads `path` under `layer` once; later calls give the kept instance while it lives.
template <class T>
T* LoadView(eng::Ref<T>& slot, const char* path, eng::Transform* layer) {
    if (T* view = slot.get()) return view;
    auto prefab = eng::Resources::Load<eng::Prefab>(path);
    if (!prefab) {
        eng::Log::Error("TW Error: the view {} could not be loaded", path);
        return nullptr;
    }
    // Created without a parent first; SetParent with false then keeps the local placement from the
    // prefab instead of its place in the world.
    eng::GameObject* go = eng::Instantiate(prefab, eng::Vector3{0, 0, 0}, eng::math::EulerToQuat({0, 0, 0}), nullptr);
    T* view = go ? go->GetComponent<T>() : nullptr;
    // The component must sit on the prefab's root. If it does not, the fresh instance is destroyed
    // so that no ownerless object stays in the scene.
    if (!view) {
        eng::Log::Error("TW Error: the view {} has no {} on its root", path, T::kTypeName);
        if (go) eng::Destroy(go);
        return nullptr;
    }
    if (layer)
        go->transform()->SetParent(layer, false);
    else
        eng::Log::Error("TW Error: the home screen has no layer for {}; it stays at the scene root", path);
    // The slot is filled only once everything has worked, so after a failure the next request
    // tries the load again.
    slot = view;
    return view;
}

// Hides the home MREC while a view covers the screen; what brings it back when the view closes
// (nothing when it was not wanted).
std::function<void()> SetHomeMrecAside() {
    std::function<void()> onClose;
    // Read before the flag is cleared below. If it was already false, the returned function is
    // empty and closing the view brings nothing back.
    if (IsShowMrec()) {
        onClose = [] {
            IsShowMrec(true);
            ShowHomeMrec(true);
        };
    }
    IsShowMrec(false);
    if (AppOpenAdManager* aoa = HomeMrec()) aoa->HideMrec(false);
    return onClose;
}

// Active, reset to the hidden pose, and drawn above (last) or beneath (first) its layer's others.
void Present(Popup* view, bool last) {
    // Activation comes first, so the view is enabled, and IsShowPopup raised, before its entrance
    // begins.
    view->gameObject()->SetActive(true);
    view->Reset();
    if (last)
        view->transform()->SetAsLastSibling();
    else
        view->transform()->SetAsFirstSibling();
}

}  // namespace

void PopupLauncher::ShowRateView(UIManager& ui) {
    RateView* view = LoadView(rateView, UIManager::RATE_VIEW_PATH, ui.OverLayTop());
    if (!view) return;
    std::function<void()> onRated;
    // The flag is tested before it is cleared further down. When the MREC was not wanted, the
    // empty function still goes to InitData and replaces the one left in the reused view by an
    // earlier offer.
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

void PopupLauncher::ShowStoryComplete(UIManager& ui) {
    StoryComplete* view = LoadView(storyComplete, UIManager::STORY_COMPLETE_PATH, ui.OverLayTop());
    if (!view) return;
    ui.EnableTextCoin(true);
    view->gameObject()->SetActive(true);
    view->Reset();
    view->OnShow();
    // Has to follow OnShow, because Popup::OnShow moves the view to the last place. Going first
    // draws it beneath the other children of its layer.
    view->transform()->SetAsFirstSibling();
    if (GameManager* boot = GameManager::Instance()) boot->AddToListSprite();
}

void PopupLauncher::ShowUnlockView(UIManager& ui, std::shared_ptr<eng::Sprite> preview,
                                   std::function<void()> callback) {
    // IsShowPopup is not checked, so this view can open over another popup. The preview and the
    // callback are handed over once Present has reset the view.
    UnlockView* view = LoadView(unlockView, UIManager::UNLOCK_VIEW_PATH, ui.PopupLayer());
    if (!view) return;
    ui.EnableTextCoin(true);
    Present(view, true);
    view->SetupUnlock(std::move(preview), std::move(callback));
}

void PopupLauncher::ShowConnectionView(UIManager& ui) {
    // While this flag is up, the daily reward, collection and gallery requests are refused, and
    // Popup::OnDisable leaves IsShowPopup raised.
    ui.IsBlockConnection = true;
    ConnectionView* view = LoadView(connectionView, UIManager::CONNECTION_VIEW_PATH, ui.OverLayTop());
    ShowHomeMrec(false);
    if (!view) return;
    Present(view, true);
    view->OnShow();
}

void PopupLauncher::ShowSettingView(UIManager& ui) {
    // A second request must stop here. It would find IsShowMrec already false, and Init would then
    // replace the callback that restores the MREC with an empty one.
    if (SettingView* open = settingView.get(); open && open->gameObject()->activeSelf()) return;
    SettingView* view = LoadView(settingView, UIManager::SETTING_VIEW_PATH, ui.OverLayTop());
    if (!view) return;
    view->Init(SetHomeMrecAside());
    Present(view, true);
    view->OnShow();
}

void PopupLauncher::ShowDollHouseScene(UIManager& ui, eng::Ref<DollHouseScene>& slot) {
    // The reference belongs to the caller, unlike the launcher's own slots, so the caller decides
    // which instance is reused.
    DollHouseScene* screen = LoadView(slot, UIManager::DOLL_HOUSE_SCENE_PATH, ui.PopupLayer());
    if (!screen) return;
    screen->gameObject()->SetActive(true);
    screen->Reset();
    screen->transform()->SetAsLastSibling();
}

void PopupLauncher::ShowRewardView(UIManager& ui, int type, std::function<void()> callback) {
    // A refused request drops its callback without running it.
    if (ui.IsShowPopup) return;
    RewardView* view = LoadView(rewardView, UIManager::REWARD_VIEW_PATH, ui.OverLayTop());
    if (!view) return;
    IsShowMrec(false);
    ShowHomeMrec(false);
    ui.EnableTextCoin(true);
    view->gameObject()->SetActive(true);
    view->Reset();
    view->SetType(type, std::move(callback));
    // SetType ends in OnShow, which moves the view to the last place, so moving it to the first
    // has to come afterwards.
    view->transform()->SetAsFirstSibling();
}

void PopupLauncher::ShowRewardViewInButton(UIManager& ui, int type) {
    if (ui.IsShowPopup) return;
    RewardView* view = LoadView(rewardView, UIManager::REWARD_VIEW_PATH, ui.OverLayTop());
    if (!view) return;
    std::function<void()> onDone;
    // Decided before the flag is cleared at the end. RewardView runs this callback both after a
    // payout and on a plain close, so the MREC returns either way.
    if (IsShowMrec()) {
        onDone = [] {
            if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrectInStory(true);
        };
    }
    ui.EnableTextCoin(true);
    Present(view, false);
    view->SetType(type, std::move(onDone));
    IsShowMrec(false);
    ShowHomeMrec(false);
}

void PopupLauncher::ShowDailyRewardView(UIManager& ui) {
    if (ui.IsBlockConnection || ui.IsShowPopup) return;
    DailyRewardView* view = LoadView(dailyRewardView, UIManager::DAILY_REWARD_VIEW_PATH, ui.PopupLayer());
    if (!view) return;
    // The home screen is changed only after the view has loaded, so a failed load leaves its
    // controls as they were.
    IsShowMrec(false);
    ui.SetActiveBtnBuildHome(false);
    ShowHomeMrec(false);
    ui.EnableSetting(false);
    ui.EnableHalloween(false);
    Present(view, true);
    view->OnShow();
}

void PopupLauncher::ShowCollectionView(UIManager& ui) {
    // These checks come before SetHomeMrecAside, so a refused request leaves the MREC and its flag
    // alone.
    if (ui.IsBlockConnection || ui.IsShowPopup) return;
    CollectionView* view = LoadView(collectionView, UIManager::COLLECTION_VIEW_PATH, ui.PopupLayer());
    if (!view) return;
    // The list fills the card up to its top, where the rectangle sits.
    view->SetOnClosed(SetHomeMrecAside());
    Present(view, true);
    view->OnShow();
}

void PopupLauncher::ShowLeaveStoryView(UIManager& ui) {
    LeaveStoryView* view = LoadView(leaveStoryView, UIManager::LEAVE_STORY_VIEW_PATH, ui.OverLayTop());
    // An open view is left as it is, so its animation does not start over. IsShowPopup is not
    // checked, so the view may cover another popup.
    if (!view || view->gameObject()->activeSelf()) return;
    Present(view, true);
    view->OnShow();
}

void PopupLauncher::ShowGalleryView(UIManager& ui) {
    if (ui.IsBlockConnection || ui.IsShowPopup) return;
    GalleryView* view = LoadView(galleryView, UIManager::GALLERY_VIEW_PATH, ui.PopupLayer());
    if (!view) return;
    // The callback is in place before the view becomes active, so it is there for the first close
    // that can happen.
    view->Init(SetHomeMrecAside());
    Present(view, true);
    view->OnShow();
}
