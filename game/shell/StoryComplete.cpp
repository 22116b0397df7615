/*
 * Runs the end-of-story card from its opening to the turn of the diary. OnShow resets the card,
 * delays the "no thanks" button and starts the fireworks. Either button ends in Receive, which
 * lets one choice through and starts DelayClose; that routine pays the coins, then hides the card,
 * and OnClosed moves the story on. The flag receiving_ joins these steps: it is set by the first
 * accepted choice and cleared only by the next OnShow.
 */
#include "game/shell/StoryComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/shell/RewardView.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

void PlaySound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound);
}

void ShowMrectInStory(bool isShow) {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance())
        aoa->ShowMrectInStory(isShow);
    else
        eng::Log::Error("TW Error: AppOpenAdManager is null; the story MREC is left as it is");
}

eng::Button* ButtonOn(eng::GameObject* go) { return go ? go->GetComponent<eng::Button>() : nullptr; }

}  // namespace

void StoryComplete::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_btnAds", _btnAds);
    v("_btnNothanks", _btnNothanks);
    v("_fireWork", _fireWork);
    v("_iconDiamon", _iconDiamon);
    v("_textReward", _textReward);
    v("_frame", _frame);
}

void StoryComplete::Awake() {
    // Recorded before OnShow can move the card for the medium rectangle, so the authored place is
    // still there to go back to.
    if (eng::RectTransform* frame = _frame.get()) frameHome_ = frame->localPosition();
    if (eng::Button* b = ButtonOn(_btnAds.get())) adsListener_ = b->onClick().AddListener([this] { OnClickAds(); });
    if (eng::CanvasGroup* group = _btnNothanks.get()) {
        if (eng::Button* b = ButtonOn(group->gameObject())) {
            nothanksListener_ = b->onClick().AddListener([this] { OnClickNothanks(); });
        }
    }
}

// The click lambdas from Awake hold a bare `this`, so they must come off the buttons before the
// view is gone.
void StoryComplete::OnDestroy() {
    if (eng::Button* b = ButtonOn(_btnAds.get())) b->onClick().RemoveListener(adsListener_);
    if (eng::CanvasGroup* group = _btnNothanks.get()) {
        if (eng::Button* b = ButtonOn(group->gameObject())) b->onClick().RemoveListener(nothanksListener_);
    }
}

void StoryComplete::OnDisable() {
    Popup::OnDisable();
    StopNothanksFade();
    // DelayClose fills burst_ with coin objects. They are destroyed here so that a card closed in
    // mid-burst leaves none behind.
    for (auto& coin : burst_) {
        if (eng::GameObject* go = coin.get()) eng::Destroy(go);
    }
    burst_.clear();
}

void StoryComplete::OnBackKey() {
    if (!receiving_ && IsNothanksClickable()) OnClickNothanks();
}

// Interactable alone is not enough: Receive hides the button's object without clearing that flag,
// so the active check is what refuses a hidden button.
bool StoryComplete::IsNothanksClickable() const {
    const eng::CanvasGroup* group = _btnNothanks.get();
    return group && group->interactable() && group->gameObject()->activeInHierarchy();
}

void StoryComplete::OnShow() {
    // A second show while the first is animating changes nothing.
    if (!IsAllowClick()) return;
    if (UIManager* ui = UIManager::Instance()) {
        ui->ActiveButtonSkipStory(false);
        ui->SetActiveBtnBuildHome(false);
    }
    // Routines left from an earlier showing are stopped before receiving_ is cleared; an old
    // DelayClose would otherwise pay and close the new showing.
    StopRoutine(fireworks_);
    StopRoutine(delayClose_);
    receiving_ = false;

    Popup::OnShow();

    if (TallowindSDK::TW_Data::GetBoolData("show_mrec_MAX")) {
        ShowMrectInStory(true);
        if (eng::RectTransform* frame = _frame.get()) frame->SetLocalPosition(FRAME_MREC_POS);
    } else {
        transform()->SetLocalPosition({0, 0, 0});
        if (eng::RectTransform* frame = _frame.get()) frame->SetLocalPosition(frameHome_);
        ShowMrectInStory(false);
    }

    PlaySound(Configs::SOUND_INDEX::REWARD_APPEAR);

    if (eng::GameObject* ads = _btnAds.get()) ads->SetActive(true);
    StopNothanksFade();
    if (eng::CanvasGroup* group = _btnNothanks.get()) {
        group->gameObject()->SetActive(true);
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        eng::Ref<eng::CanvasGroup> ref(group);
        // OnStart fires when the delay ends, not when the fade does: the button can be tapped from
        // 2.0 seconds on, while it is still nearly transparent, and is fully visible at 2.5.
        nothanksFade_ = eng::TweenFade(group, 1.0f, NOTHANKS_FADE).SetDelay(NOTHANKS_DELAY).OnStart([ref] {
            if (eng::CanvasGroup* g = ref.get()) g->SetInteractable(true);
        });
    }

    // The card opens showing the smaller amount; Receive rewrites it with the amount really
    // chosen.
    if (eng::Text* text = _textReward.get()) text->SetText(std::to_string(NOTHANKS_VALUE));

    if (gameObject()->activeInHierarchy()) fireworks_ = StartRoutine(PlayFireworks());
}

eng::Routine StoryComplete::PlayFireworks() {
    for (auto& firework : _fireWork) {
        if (eng::GameObject* go = firework.get()) go->SetActive(false);
    }
    fireworksPlayed_ = 0;
    for (std::size_t i = 0; i < _fireWork.size(); ++i) {
        co_await eng::WaitForSeconds(FIREWORK_INTERVAL);
        if (eng::GameObject* go = _fireWork[i].get()) PlayFirework(go, static_cast<int>(i));
        ++fireworksPlayed_;
    }
}

void StoryComplete::PlayFirework(eng::GameObject* firework, int index) {
    firework->SetActive(true);
    eng::Transform* root = firework->transform();
    const int count = root->childCount();
    for (int i = 0; i < count; ++i) {
        eng::Transform* piece = root->GetChild(i);
        // Tweens from an earlier burst would keep writing to the piece and fight the reset below.
        eng::Tweening::Kill(piece);
        piece->SetLocalPosition({0, 0, 0});
        piece->SetLocalScale({0, 0, 0});
        piece->SetLocalEulerAngles({0, 0, 0});
        // Even spokes, every other one shorter, each firework turned a little from the last.
        const float angle = 2.0f * std::numbers::pi_v<float> *
                            (static_cast<float>(i) + 0.5f * static_cast<float>(index)) / static_cast<float>(count);
        // Even pieces travel 220 units and odd ones 154.
        const float reach = FIREWORK_RADIUS * (i % 2 == 0 ? 1.0f : 0.7f);
        eng::TweenLocalMove(piece, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, FIREWORK_SPREAD)
            .SetEase(eng::Ease::OutCubic);
        eng::TweenScale(piece, 1.0f, FIREWORK_POP).SetEase(eng::Ease::OutBack);
        eng::TweenLocalRotate(piece, {0, 0, i % 2 == 0 ? 200.0f : -200.0f}, FIREWORK_SPREAD,
                              eng::RotateMode::FastBeyond360);
        if (eng::Image* image = piece->gameObject()->GetComponent<eng::Image>()) {
            eng::Tweening::Kill(image);
            image->SetColor(image->color().WithAlpha(1.0f));
            // The fade starts at 0.8 - 0.2 = 0.6 seconds and lasts 0.4, so it ends 0.2 seconds
            // after the piece has stopped moving.
            eng::TweenFade(image, 0.0f, FIREWORK_FADE).SetDelay(FIREWORK_SPREAD - FIREWORK_FADE * 0.5f);
        }
    }
}

void StoryComplete::StopNothanksFade() {
    nothanksFade_.Kill();
    if (eng::CanvasGroup* group = _btnNothanks.get()) eng::Tweening::Kill(group);
}

// receiving_ stays false while the advertisement runs. An unfinished one therefore changes
// nothing, and both choices remain open.
void StoryComplete::OnClickAds() {
    if (receiving_ || !IsAllowClick()) return;
    auto* ads = TallowindSDK::MediationManager::Instance();
    if (!ads) {
        eng::Log::Error("TW Error: MediationManager is null; the story bonus is not paid");
        return;
    }
    // The result may arrive after the view is destroyed, so the callback holds a Ref and checks it
    // instead of using `this`.
    eng::Ref<StoryComplete> self(this);
    ads->ShowRewarded([self](bool isSuccess) {
        if (StoryComplete* view = self.get(); view && isSuccess) view->Receive(ADS_VALUE);
    });
}

void StoryComplete::OnClickNothanks() {
    if (receiving_ || !IsNothanksClickable()) return;
    Receive(NOTHANKS_VALUE);
}

// The single gate to payment: a late advertisement result after "no thanks", or a second tap,
// returns at the first line.
void StoryComplete::Receive(int value) {
    if (receiving_) return;
    receiving_ = true;
    if (eng::Text* text = _textReward.get()) text->SetText(std::to_string(value));
    if (eng::GameObject* ads = _btnAds.get()) ads->SetActive(false);
    if (eng::CanvasGroup* group = _btnNothanks.get()) group->gameObject()->SetActive(false);

    StopRoutine(fireworks_);
    StopNothanksFade();
    // DelayClose runs as a routine of this view, so it is started only while the object is active;
    // otherwise the choice ends here without coins.
    if (!gameObject()->activeInHierarchy()) {
        eng::Log::Error("TW Error: the story-complete view closed before its coins were paid");
        return;
    }
    delayClose_ = StartRoutine(DelayClose(value));
}

// The coins are added 1.0 second in, under the burst, and the close begins at 2.2 seconds. Payment
// thus comes before the interstitial request and before OnClosed.
eng::Routine StoryComplete::DelayClose(int value) {
    PlaySound(Configs::SOUND_INDEX::COIN);
    RewardView::PlayCoinBurst(transform(), _iconDiamon.get(), RewardView::BurstOptions{false, false}, burst_);

    co_await eng::WaitForSeconds(DELAY_COIN);
    UserData::AddCoin(value);
    co_await eng::WaitForSeconds(DELAY_CLOSE);

    // The amount also tells which button was used, so NOTHANKS_VALUE and ADS_VALUE must stay
    // different.
    if (value == NOTHANKS_VALUE) {
        // Shown only once the interstitial interval has passed.
        if (auto* ads = TallowindSDK::MediationManager::Instance()) ads->ShowInterstitials(false, nullptr, false);
    }
    eng::Ref<StoryComplete> self(this);
    OnHide([self] {
        if (StoryComplete* view = self.get()) view->OnClosed();
    });
}

// Runs once the card is hidden. The home flags are set before ProgressNextStory is called.
void StoryComplete::OnClosed() {
    if (GameManager* boot = GameManager::Instance()) {
        boot->IsHome(true);
        boot->IsShowMrec = true;
    }
    if (GameController* story = GameController::Instance())
        story->ProgressNextStory();
    else
        eng::Log::Error("TW Error: GameController is null; the diary stays on this story");
}

void StoryComplete::OnClickHide(bool /*isFade*/) { Popup::OnClickHide(false); }
