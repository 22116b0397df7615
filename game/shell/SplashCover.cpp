/*
 * Fades the home screen's cover in or out and calls back when the fade is done. Advertisements
 * marked as showing are hidden before the cover comes in and shown again once it has gone.
 */
#include "game/shell/SplashCover.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/HomeScreenShared.h"
#include "sdk/Mediation/MediationManager.h"

using TallowindSDK::MediationManager;

namespace {

void ShowAdsAgain(MediationManager* mediation) {
    if (mediation->IsShowingMrec) mediation->ShowMrec(true, true);
    if (mediation->IsShowingBanner) mediation->ShowBanner(true, true);
}

}  // namespace

void SplashCover::Show(eng::Object* owner, bool isEnable, std::function<void()> callBack, float time) {
    shown_ = isEnable;
    MediationManager* mediation = MediationManager::Instance();
    if (isEnable && mediation) {
        if (mediation->IsShowingMrec) mediation->ShowMrec(false, true);
        if (mediation->IsShowingBanner) mediation->ShowBanner(false, true);
    }
    eng::CanvasGroup* splash = cover.get();
    shell::PauseGame(false);
    if (!splash) {
        eng::Log::Error("TW Error: the home screen has no splash cover; going on without the fade");
        // Without a cover the same duties are done at once, so a caller waiting for its callback
        // is not left hanging.
        if (!isEnable && mediation) ShowAdsAgain(mediation);
        if (callBack) callBack();
        return;
    }
    splash->gameObject()->SetActive(true);
    // Starts at the end opposite to the fade's target: 0 when covering, 1 when uncovering.
    splash->SetAlpha(isEnable ? 0.0f : 1.0f);
    // A cover on its way out already shows the screen beneath it: touches go through to it.
    splash->SetBlocksRaycasts(isEnable);
    // Stops an earlier fade on this cover, so that two do not pull its opacity in different
    // directions.
    eng::Tweening::Kill(splash);
    eng::Ref<eng::Object> self(owner);
    eng::Ref<eng::CanvasGroup> coverRef = cover;
    fade_ = eng::TweenFade(splash, isEnable ? 1.0f : 0.0f, time)
                .SetUpdate(true)
                .OnComplete([self, coverRef, isEnable, callBack = std::move(callBack)] {
                    if (!isEnable) {
                        if (MediationManager* m = MediationManager::Instance()) ShowAdsAgain(m);
                    }
                    // The callback runs even if the owner is gone; only switching the cover off
                    // depends on the owner, and it comes last.
                    if (callBack) callBack();
                    if (!isEnable && self) shell::SetShown(coverRef.get(), false);
                });
}
