#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace eng {
class Button;
class GameObject;
class Sprite;
}  // namespace eng
class TagController;

// The home screen's buttons and marks, and which of them show in each state of the screen.
// Remote switches ("enable_doll_house", "enable_halloween", "enable_skip") can keep a button away.
class HomeButtons {
public:
    void EnableBackEvent(bool isEnable);
    // "enable_doll_house" false forces the button hidden once the remote values are ready.
    void SetActiveBtnBuildHome(bool isActive);
    void CheckActiveBtnDollHouse();
    void EnableHalloween(bool isEnable);
    void SetActiveButtonDaily(bool isActive);
    void ActiveButtonSkipStory(bool isActive);
    // Does nothing at all when asked to show while `blocked` (the connection notice is up).
    void EnableDailyReward(bool isEnable, bool blocked);
    // The daily-reward and collection buttons together.
    void ShowDailyEntries(bool isShown);
    void EnableSetting(bool isEnable);
    // The settings and coin buttons, and the doll-house button.
    void ActiveButton(bool isActive);
    void InteracableButton(bool isInteractable);
    void ActiveButtonWhenBuildHome(bool isActive);
    // The back button of the doll house instead of the coin panel `coinPanel`, or the other way.
    void ActiveButtonClickDollHouse(bool isActive, eng::GameObject* coinPanel);
    void SetActiveTag(bool isActive);
    void SetDataTag(std::shared_ptr<eng::Sprite> sprite, const std::string& text);
    // The battle and next-story buttons hidden (the story is skipped).
    void HideStoryButtons();
    // The battle and next-story buttons inert while the story is entered.
    void LockStoryButtons();

    eng::Ref<eng::GameObject> _btnSetting;
    eng::Ref<eng::GameObject> _btnDailyReward;
    eng::Ref<TagController> _tagController;
    eng::Ref<eng::Button> _btnNextStory;
    eng::Ref<eng::Button> _btnBattle;
    eng::Ref<eng::Button> _btnBuild;
    eng::Ref<eng::Button> _btnBack;
    eng::Ref<eng::Button> _btnSkip;
    eng::Ref<eng::Button> btnSetting;
    eng::Ref<eng::Button> _btnCoin;
    eng::Ref<eng::Button> _btnHalloween;
    eng::Ref<eng::Button> _btnBackEvent;
    eng::Ref<eng::GameObject> _iconAds;
    eng::Ref<eng::GameObject> _txtTab;
    eng::Ref<eng::GameObject> _adsHalloween;
    eng::Ref<eng::GameObject> _verticalLayout;
    eng::Ref<eng::GameObject> _fakeBanner;
    eng::Ref<eng::GameObject> _notiDollHouse;
    // The collection button (its handler is ShowCollectionView).
    eng::Ref<eng::Button> _btnCollection;
    eng::Ref<eng::Button> _btnGallery;
};
