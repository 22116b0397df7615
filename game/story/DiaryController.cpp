/*
 * Keeps a left and a right page in an open book, turns the leaf to another pair and moves the
 * writing hand for whichever page is being written. PlacePage is the one place that changes the
 * two slots, and it also gives each page its way back to the diary; the page then calls MoveHand
 * and WriteAction, whose callbacks drive it from line to line, and finally ContinueStory. During a
 * turn the slots still name the old pair until the leaf lands. InitDiary ends by switching the
 * continue control off, so a caller that wants it on must call EnableContinueStory(true)
 * afterwards.
 */
#include "game/story/DiaryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/shell/UIManager.h"
#include "game/story/DiaryPage.h"
#include "game/story/FlipMechanic.h"
#include "game/story/GameController.h"
#include "sdk/TW_Data.h"

#include <algorithm>
#include <vector>

namespace {

// A story may bring fewer than two pages: with a span of one, index 1 gives null, which callers
// treat as an empty side of the book.
DiaryPage* PageAt(std::span<const eng::Ref<DiaryPage>> pages, std::size_t index) {
    return index < pages.size() ? pages[index].get() : nullptr;
}

}  // namespace

void DiaryController::Fields(eng::FieldVisitor& v) {
    v("_flipMechanic", _flipMechanic);
    v("_pageParent", _pageParent);
    v("_hand", _hand);
    v("_animator", _animator);
    v("_btnContinueStory", _btnContinueStory);
    v("_frameBattle", _frameBattle);
}

void DiaryController::Awake() {
    _defaultHandPos = DEFAULT_HAND_POS;
    if (eng::GameObject* control = _btnContinueStory.get()) {
        if (eng::Button* button = control->GetComponentInChildren<eng::Button>(true)) {
            button->onClick().AddListener([this] { OnClickContinueStory(); });
        }
    }
}

// Ends a pending ShowHomeLater, so a diary hidden within the delay after a page turn does not
// bring the home controls up later.
void DiaryController::OnDisable() { StopAllRoutines(); }

void DiaryController::OnDestroy() {
    eng::Tweening::Kill(transform());
    KillHandTweens();
}

void DiaryController::OnClickContinueStory() {
    if (UIManager* ui = UIManager::Instance()) ui->OnClickNextStory();
}

// Reaches only tweens bound to the hand; the plain delay that MoveHand and WriteAction use without
// a hand is not among them.
void DiaryController::KillHandTweens() {
    if (eng::Transform* hand = _hand.get()) eng::Tweening::Kill(hand);
}

// Makes `page` the content of slot `index`, which must be 0 or 1 because `1 - index` names the
// opposite slot. The former page is destroyed unless it is the same object, and a null `page`
// simply empties the slot.
void DiaryController::PlacePage(int index, DiaryPage* page) {
    eng::Transform* anchor = _pageParent[index].get();
    if (DiaryPage* old = _pages[index].get(); old && old != page) eng::Destroy(old->gameObject());
    // A turn cut short can leave a page under the anchor that no slot records.
    if (anchor) {
        for (int c = 0; c < anchor->childCount(); ++c) {
            eng::GameObject* child = anchor->GetChild(c)->gameObject();
            DiaryPage* other = child->GetComponent<DiaryPage>();
            if (other && other != page && other != _pages[1 - index].get()) eng::Destroy(child);
        }
    }
    _pages[index] = eng::Ref<DiaryPage>(page);
    if (!page) return;
    if (!anchor) {
        eng::Log::Error("TW Error: DiaryController {} has no anchor for page {}", gameObject()->name(), index);
    } else if (page->transform()->parent() != anchor) {
        page->transform()->SetParent(anchor, false);
    }
    page->transform()->SetLocalPosition({0, 0, 0});
    // Without this link the page refuses to write, since GetNextText needs a diary to move the
    // hand.
    page->AttachDiary(this);
}

// A page already in its slot is skipped, so giving the diary the same story again, as happens
// between loading a story and writing it, neither destroys nor moves its pages. A missing page is
// logged and clears its slot.
void DiaryController::InitDiary(std::span<const eng::Ref<DiaryPage>> pages) {
    eng::Log::Info("Init Diary");
    for (int i = 0; i < 2; ++i) {
        DiaryPage* page = PageAt(pages, i);
        if (!page) eng::Log::Error("TW Error: DiaryController {} was given no page {}", gameObject()->name(), i);
        if (page != _pages[i].get()) PlacePage(i, page);
    }
    // The tweens go first; one still running would pull the hand away from its resting place
    // again.
    KillHandTweens();
    if (eng::Transform* hand = _hand.get()) hand->SetPosition(_defaultHandPos);
    SetAnimation(false);
    EnableContinueStory(false);
}

// While IsSkip is set, the camera and the continue control are left as they are in both
// directions, but the home buttons still come on. Switching off hides only the continue control;
// the home buttons keep their state.
void DiaryController::EnableContinueStory(bool isEnable) {
    const GameController* game = GameController::Instance();
    const bool isSkip = game && game->IsSkip;
    UIManager* ui = UIManager::Instance();
    if (isEnable) {
        if (!isSkip && TallowindSDK::TW_Data::GetBoolData(SHOW_MREC_MAX)) {
            if (CameraController* cam = CameraController::Instance()) cam->MoveCamera(CAM_DIARY_POS, 0.0f, true);
        }
        if (GameManager* gm = GameManager::Instance()) gm->IsShowMrec = true;
        if (ui) {
            ui->SetActiveButtonDaily(true);
            ui->EnableCollection(true);
            ui->EnableDailyReward(true);
            ui->EnableSetting(true);
            ui->EnableHalloween(true);
            ui->ActiveButtonWhenBuildHome(true);
        }
    } else {
        // A ShowHomeLater still waiting would switch everything back on. The enabling branch must
        // not do this, as it runs from inside that very routine.
        StopAllRoutines();
    }
    if (!isSkip) SetActiveContinue(isEnable);
    if (ui) ui->CheckTutClickDollHouse();
}

void DiaryController::SetActiveContinue(bool isActive) {
    if (eng::GameObject* control = _btnContinueStory.get()) control->SetActive(isActive);
}

void DiaryController::ContinueStory() {
    // The tween can finish after the diary is gone, so the callback holds a Ref and checks it
    // instead of relying on `this`.
    eng::Ref<DiaryController> self(this);
    MoveHand(_defaultHandPos, HAND_RETURN_TIME, [self] {
        if (!self) return;
        if (GameController* game = GameController::Instance())
            game->PrepareNextStory();
        else
            eng::Log::Error("TW Error: DiaryController {} finished writing with no story flow",
                            self->gameObject()->name());
    });
}

void DiaryController::MoveHand(eng::Vector3 position, float duration, std::function<void()> callback) {
    // Earlier tweens are stopped so that two of them never pull the same transform towards
    // different places.
    KillHandTweens();
    SetAnimation(false);
    eng::Transform* hand = _hand.get();
    if (!hand) {
        eng::Log::Error("TW Error: DiaryController {} has no hand; waiting without it", gameObject()->name());
        // The callback still comes after the same time, so narration keeps advancing line by line
        // even without a hand.
        eng::Tweening::DelayedCall(duration, std::move(callback));
        return;
    }
    eng::TweenMove(hand, position, duration).OnComplete(std::move(callback));
}

void DiaryController::WriteAction(eng::Vector3 position, float duration, std::function<void()> callback) {
    KillHandTweens();
    SetAnimation(true);
    eng::Transform* hand = _hand.get();
    if (!hand) {
        eng::Log::Error("TW Error: DiaryController {} has no hand; waiting without it", gameObject()->name());
        eng::Tweening::DelayedCall(duration, std::move(callback));
        return;
    }
    // Linear easing keeps the hand at an even speed along the line, where MoveHand leaves the
    // tween's default easing.
    eng::TweenMove(hand, position, duration).SetEase(eng::Ease::Linear).OnComplete(std::move(callback));
}

void DiaryController::SetAnimation(bool isWriting) {
    if (eng::Animator* animator = _animator.get()) animator->SetBool(IS_WRITING, isWriting);
}

void DiaryController::ActiveHand(bool isActive) {
    if (eng::Transform* hand = _hand.get()) hand->gameObject()->SetActive(isActive);
}

void DiaryController::ActiveFrameBattle(bool isActive) {
    if (eng::GameObject* frame = _frameBattle.get()) frame->SetActive(isActive);
}

// The leaf carries pictures, not live pages: texture 0 is the right page being turned away,
// texture 1 the left page that will land. Texture() is empty before a page's first render, so both
// pages should have rendered by now. A call during a running turn is refused.
void DiaryController::ShowNextStory(std::span<const eng::Ref<DiaryPage>> nextPages) {
    class FlipMechanic* flip = _flipMechanic.get();
    if (flip && flip->IsFlipping) {
        eng::Log::Error("TW Error: DiaryController {} is already turning a page", gameObject()->name());
        return;
    }
    DiaryPage* nextLeft = PageAt(nextPages, 0);
    DiaryPage* nextRight = PageAt(nextPages, 1);
    DiaryPage* currentRight = _pages[1].get();

    ActiveFrameBattle(false);
    if (flip) {
        flip->gameObject()->SetActive(true);
        flip->SetTexture(0, currentRight ? currentRight->Texture() : nullptr);
        flip->SetTexture(1, nextLeft ? nextLeft->Texture() : nullptr);
    }
    // The old right page is only hidden here, to uncover the new one under the leaf; PlacePage
    // destroys it on landing.
    if (currentRight && currentRight != nextRight) currentRight->gameObject()->SetActive(false);
    if (nextRight) {
        // The new right page joins the book before any slot records it, which is how an
        // interrupted turn can leave a stray for PlacePage to sweep up.
        if (eng::Transform* anchor = _pageParent[1].get()) nextRight->transform()->SetParent(anchor, false);
        nextRight->transform()->SetLocalPosition({0, 0, 0});
    }

    eng::Ref<DiaryController> self(this);
    // Refs rather than pointers, because a page may be destroyed while the leaf is in the air; its
    // slot then ends up empty.
    std::array<eng::Ref<DiaryPage>, 2> next{eng::Ref<DiaryPage>(nextLeft), eng::Ref<DiaryPage>(nextRight)};
    auto landed = [self, next] {
        DiaryController* diary = self.get();
        if (!diary) return;
        diary->PlacePage(0, next[0].get());
        diary->PlacePage(1, next[1].get());
        if (diary->gameObject()->activeInHierarchy() && diary->enabled()) diary->StartRoutine(diary->ShowHomeLater());
    };
    if (flip) {
        flip->DoFlip(true, landed);
    } else {
        eng::Log::Error("TW Error: DiaryController {} has no page-turn effect", gameObject()->name());
        // Without the effect the pages are swapped at once, and the home controls still return
        // after the usual delay.
        landed();
    }
}

eng::Routine DiaryController::ShowHomeLater() {
    co_await eng::WaitForSeconds(SHOW_HOME_DELAY);
    EnableContinueStory(true);
    if (UIManager* ui = UIManager::Instance()) ui->SetActiveBtnBuildHome(true);
    const GameController* game = GameController::Instance();
    // The battle frame hidden at the start of the turn returns, except in the event story. With no
    // GameController it is shown.
    if (!(game && game->IsHalloweenStory)) ActiveFrameBattle(true);
}
