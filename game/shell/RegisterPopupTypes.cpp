/*
 * Enters the popup views, their bases and a few shell components in the component registry, then
 * connects the unlock request. PopupLauncher looks for such types on the roots of the prefabs it
 * creates, so this belongs before the first popup is opened.
 */
#include "game/shell/RegisterPopupTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/shell/BackKey.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/GalleryView.h"
#include "game/shell/LeaveStoryView.h"
#include "game/shell/Popup.h"
#include "game/shell/RateView.h"
#include "game/shell/RewardView.h"
#include "game/shell/SavePictureButton.h"
#include "game/shell/SettingButton.h"
#include "game/shell/SettingView.h"
#include "game/shell/StoryComplete.h"
#include "game/shell/UnlockView.h"

void RegisterPopupTypes() {
    eng::ComponentRegistry::RegisterComponent<Popup>();
    // The bases are registered in their own right, next to the views derived from them. The Scene
    // type arrives through Popup.h.
    eng::ComponentRegistry::RegisterComponent<Scene>();
    eng::ComponentRegistry::RegisterComponent<SettingView>();
    eng::ComponentRegistry::RegisterComponent<SettingButton>();
    eng::ComponentRegistry::RegisterComponent<RateView>();
    eng::ComponentRegistry::RegisterComponent<ConnectionView>();
    eng::ComponentRegistry::RegisterComponent<RewardView>();
    eng::ComponentRegistry::RegisterComponent<UnlockView>();
    eng::ComponentRegistry::RegisterComponent<StoryComplete>();
    eng::ComponentRegistry::RegisterComponent<LeaveStoryView>();
    eng::ComponentRegistry::RegisterComponent<BackKey>();
    eng::ComponentRegistry::RegisterComponent<GalleryView>();
    eng::ComponentRegistry::RegisterComponent<SavePictureButton>();
    // A static call that needs no view instance, so the link can be made before any unlock view
    // has been loaded.
    UnlockView::BindItemUnlock();
}
