/*
 * Shows, hides and enables the home screen's buttons in groups, as its callers ask. The remote
 * switches read through TW_Data can turn a request to show the doll house, Halloween or skip
 * button into a hide, but never a hide into a show. Showing and interactability are separate
 * settings, so a button can be visible and still take no clicks.
 */
#include "game/shell/HomeButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/TagController.h"
#include "game/shell/HomeScreenShared.h"
#include "sdk/FirebaseManager.h"
#include "sdk/TW_Data.h"

using shell::SetInteractable;
using shell::SetShown;
using TallowindSDK::TW_Data;

void HomeButtons::EnableBackEvent(bool isEnable) { SetShown(_btnBackEvent.get(), isEnable); }

void HomeButtons::SetActiveBtnBuildHome(bool isActive) {
    // Before the remote values are ready the caller's wish stands.
    if (TallowindSDK::FirebaseManager::IsReady() && !TW_Data::GetBoolData("enable_doll_house")) isActive = false;
    SetShown(_btnBuild.get(), isActive);
}

// Only ever hides the button. Unlike SetActiveBtnBuildHome, it goes by the switch without asking
// whether the remote values are ready.
void HomeButtons::CheckActiveBtnDollHouse() {
    if (!TW_Data::GetBoolData("enable_doll_house")) SetShown(_btnBuild.get(), false);
}

void HomeButtons::EnableHalloween(bool isEnable) {
    SetShown(_btnHalloween.get(), isEnable && TW_Data::GetBoolData("enable_halloween"));
}

void HomeButtons::SetActiveButtonDaily(bool isActive) {
    SetShown(_btnBattle.get(), isActive);
    SetShown(_btnNextStory.get(), isActive);
    // Showing the story buttons also undoes an earlier LockStoryButtons(); hiding them leaves
    // their interactable state alone.
    if (isActive) {
        SetInteractable(_btnBattle.get(), true);
        SetInteractable(_btnNextStory.get(), true);
    }
}

void HomeButtons::ActiveButtonSkipStory(bool isActive) {
    if (!TW_Data::GetBoolData("enable_skip")) {
        SetShown(_btnSkip.get(), false);
        return;
    }
    // The icon is brought up to date only when the button is about to show.
    if (isActive) SetShown(_iconAds.get(), UserData::FirstClickSkip());
    SetShown(_btnSkip.get(), isActive);
}

void HomeButtons::EnableDailyReward(bool isEnable, bool blocked) {
    eng::GameObject* button = _btnDailyReward.get();
    if (!isEnable) {
        ShowDailyEntries(false);
        return;
    }
    // The block stops showing only; a request to hide has already been carried out above.
    if (blocked) return;
    if (button && button->transform()->childCount() > 0) {
        // The button's first child is shown only while a daily gift can be claimed.
        SetShown(button->transform()->GetChild(0)->gameObject(), Utils::CheckValidDailyBonus());
    }
    ShowDailyEntries(true);
}

// The three entries move as one, so EnableDailyReward(false) takes the collection and gallery
// buttons away too.
void HomeButtons::ShowDailyEntries(bool isShown) {
    SetShown(_btnDailyReward.get(), isShown);
    SetShown(_btnCollection.get(), isShown);
    SetShown(_btnGallery.get(), isShown);
}

void HomeButtons::EnableSetting(bool isEnable) { SetShown(_btnSetting.get(), isEnable); }

void HomeButtons::ActiveButton(bool isActive) {
    // This is btnSetting, not the _btnSetting that EnableSetting switches.
    SetShown(btnSetting.get(), isActive);
    SetShown(_btnCoin.get(), isActive);
    SetActiveBtnBuildHome(isActive);
}

void HomeButtons::InteracableButton(bool isInteractable) {
    SetInteractable(_btnBattle.get(), isInteractable);
    SetInteractable(_btnNextStory.get(), isInteractable);
}

void HomeButtons::ActiveButtonWhenBuildHome(bool isActive) {
    SetShown(_btnBattle.get(), isActive);
    SetShown(_btnNextStory.get(), isActive);
    SetActiveBtnBuildHome(isActive);
    // The back button is the opposite of the others: true shows the story buttons and hides back,
    // false does the reverse.
    SetShown(_btnBack.get(), !isActive);
}

// The two branches are not mirror images: false also hides the tab text, while true leaves it as
// it is.
void HomeButtons::ActiveButtonClickDollHouse(bool isActive, eng::GameObject* coinPanel) {
    if (isActive) {
        SetShown(_btnBack.get(), true);
        SetShown(coinPanel, false);
    } else {
        SetShown(_btnBack.get(), false);
        SetShown(coinPanel, true);
        SetShown(_txtTab.get(), false);
    }
}

void HomeButtons::SetActiveTag(bool isActive) { SetShown(_tagController.get(), isActive); }

void HomeButtons::SetDataTag(std::shared_ptr<eng::Sprite> sprite, const std::string& text) {
    TagController* tag = _tagController.get();
    if (!tag) return;
    // Setting data shows the tag as well, so no SetActiveTag(true) is needed first.
    tag->gameObject()->SetActive(true);
    tag->SetData(std::move(sprite), text);
}

void HomeButtons::HideStoryButtons() {
    SetShown(_btnBattle.get(), false);
    SetShown(_btnNextStory.get(), false);
}

// The buttons stay visible but take no clicks, whereas HideStoryButtons removes them from view.
void HomeButtons::LockStoryButtons() {
    SetInteractable(_btnBattle.get(), false);
    SetInteractable(_btnNextStory.get(), false);
}
