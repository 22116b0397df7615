/*
 * Runs the end of a battle, from picking the banner to enabling the exit buttons. ShowBattleResult
 * chooses the layout, hides both banners and locks the buttons, then starts ResultSequence, at
 * once in the plain layout or after the doll has moved aside in the other. ResultSequence shows
 * the banner, waits, asks for the reward on a win and unlocks the buttons. The two share
 * _tempBanner and _isWin, which must be set before the sequence starts.
 */
#include "game/battle/BattleResultUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleController.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/dressup/ModelController.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "sdk/TW_Data.h"

using TallowindSDK::TW_Data;

namespace {

void ShowMrec(bool isShow) {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(isShow);
}

}  // namespace

void BattleResultUI::Fields(eng::FieldVisitor& v) {
    v("_resultBanner", _resultBanner);
    v("_resultBannerMrec", _resultBannerMrec);
    v("_buttons", _buttons);
    v("_confeti", _confeti);
    v("_btnPlayStory", _btnPlayStory);
    v("_btnReplay", _btnReplay);
}

void BattleResultUI::Awake() {
    if (eng::Button* play = _btnPlayStory.get())
        play->onClick().AddListener([] {
            // The controller is looked up at each click rather than captured, so the listener
            // holds no pointer that could go stale.
            if (BattleController* battle = BattleController::Instance()) battle->OnPlayStory();
        });
    if (eng::Button* replay = _btnReplay.get())
        replay->onClick().AddListener([] {
            if (BattleController* battle = BattleController::Instance()) battle->OnReplayBattle();
        });
}

void BattleResultUI::OnDisable() {
    StopAllRoutines();
    if (eng::CanvasGroup* buttons = _buttons.get()) eng::Tweening::Kill(buttons);
}

bool BattleResultUI::IsDone() const {
    const eng::CanvasGroup* buttons = _buttons.get();
    // Alpha is tested as well as raycasts, so buttons that are blocked or still transparent don't
    // count as done.
    return buttons && buttons->blocksRaycasts() && buttons->alpha() >= 1.0f;
}

void BattleResultUI::ShowBattleResult(int ranking) {
    const bool withMrec = TW_Data::GetBoolData("show_mrec_MAX");
    _tempBanner = withMrec ? _resultBannerMrec : _resultBanner;
    if (eng::Image* banner = _tempBanner.get()) {
        const Localization* localization = Localization::Instance();
        std::shared_ptr<eng::Sprite> sprite = localization ? localization->GetBannerSprite(ranking) : nullptr;
        if (sprite) {
            banner->SetSprite(std::move(sprite));
            banner->SetNativeSize();
        } else {
            eng::Log::Error("TW Error: no result banner for rank {}; the authored one stays", ranking);
        }
    } else {
        eng::Log::Error("TW Error: BattleResultUI has no banner for this layout");
    }
    // Both are hidden, not just the chosen one, so a banner from an earlier result in the other
    // layout can't stay on screen. ResultSequence turns the chosen one on.
    for (const auto& b : {_resultBanner, _resultBannerMrec})
        if (eng::Image* image = b.get()) image->gameObject()->SetActive(false);
    if (eng::CanvasGroup* buttons = _buttons.get()) {
        eng::Tweening::Kill(buttons);
        buttons->SetAlpha(0);
        buttons->SetBlocksRaycasts(false);
        buttons->SetInteractable(false);
    }

    _isWin = ranking == 1;
    if (_isWin) {
        if (eng::ParticleSystem* confetti = _confeti.get()) confetti->Play();
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::CONFETI);
    }

    // Ends a sequence left from an earlier call, which would otherwise unlock the buttons in the
    // middle of this one.
    StopAllRoutines();
    if (!withMrec) {
        StartRoutine(ResultSequence(false));
        return;
    }
    BattleController* battle = BattleController::Instance();
    ModelController* doll = battle ? battle->CurrentModel() : nullptr;
    if (!doll) {
        StartRoutine(ResultSequence(true));
        return;
    }
    // Tweens still running on the doll would compete with the move and scale below for the same
    // transform.
    eng::Tweening::Kill(doll->transform());
    eng::TweenLocalMove(doll->transform(), BattleController::DOLL_MREC_POS, MREC_MOVE_TIME);
    eng::Ref<BattleResultUI> self(this);
    eng::TweenScale(doll->transform(), MREC_DOLL_SCALE, MREC_MOVE_TIME).OnComplete([self] {
        // OnDisable stops the panel's routines but not the doll's tweens, so this can arrive after
        // the panel was hidden or destroyed. The sequence starts only if the panel is still there
        // and active.
        if (BattleResultUI* ui = self.get(); ui && ui->gameObject()->activeInHierarchy())
            ui->StartRoutine(ui->ResultSequence(true));
    });
}

eng::Routine BattleResultUI::ResultSequence(bool withMrec) {
    co_await eng::WaitForSeconds(BANNER_DELAY);
    if (eng::Image* banner = _tempBanner.get()) banner->gameObject()->SetActive(true);
    if (withMrec) ShowMrec(true);
    // With the banner delay, the buttons come about 4 seconds into the sequence on a win and 3.5
    // otherwise; the doll's move adds 1 second before it.
    co_await eng::WaitForSeconds(_isWin ? WIN_WAIT : OTHER_WAIT);
    if (_isWin) {
        std::function<void()> callback;
        const GameManager* gm = GameManager::Instance();
        // Without this flag the callback stays empty and is passed on that way.
        if (gm && gm->IsShowMrec) {
            callback = [withMrec] {
                if (!withMrec) eng::Log::Info("call in callback");
                ShowMrec(true);
            };
        }
        if (UIManager* ui = UIManager::Instance())
            ui->ShowRewardView(REWARD_TYPE_BATTLE, std::move(callback));
        else
            eng::Log::Error("TW Error: no interface manager to pay the battle reward");
    }
    // Reached on every rank, and also when the reward could not be shown, so the player isn't left
    // without an exit.
    if (eng::CanvasGroup* buttons = _buttons.get()) {
        buttons->SetBlocksRaycasts(true);
        buttons->SetInteractable(true);
        buttons->SetAlpha(1);
    }
}
