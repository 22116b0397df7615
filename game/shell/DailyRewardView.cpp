/*
 * Builds a row of gift entries from _data and runs the claim that moves the player along it. The
 * stored count of gifts taken doubles as the index of the next entry, so entry states, the end of
 * the row and the claim are worked out from it. OnEnable builds or refreshes the row and leaves
 * layout and scrolling to LateUpdate. OnClickClaim records the gift and starts CloseAfterClaim;
 * until that routine clears claiming_, showing, claiming, skipping and hiding are refused, so it
 * must clear the flag before it calls OnClickHide.
 */
#include "game/shell/DailyRewardView.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/shell/DailyRewardSO.h"
#include "game/shell/ItemDailyReward.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

using State = Configs::DAILY_BONUS_STATE;

void DailyRewardView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_data", _data);
    v("_tempItem", _tempItem);
    v("_scrollRect", _scrollRect);
    v("_btnClaim", _btnClaim);
    v("_btnSkip", _btnSkip);
    v("_textComeBack", _textComeBack);
    v("_textAllReceived", _textAllReceived);
    v("_effectSlot", _effectSlot);
}

void DailyRewardView::Awake() {
    // Keeps the object beside the listener id so that OnDestroy can find the Button again. A
    // missing object, or one without a Button, is passed over and leaves no record.
    auto listen = [this](eng::GameObject* go, std::function<void()> handler) {
        if (eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr) {
            listeners_.emplace_back(eng::Ref<eng::GameObject>(go), button->onClick().AddListener(std::move(handler)));
        }
    };
    listen(_btnClaim.get(), [this] { OnClickClaim(false); });
    listen(_btnSkip.get(), [this] { OnClickSkip(); });
    listen(BtnClose(), [this] { OnClickHide(false); });
}

void DailyRewardView::OnDestroy() {
    for (auto& [go, id] : listeners_) {
        if (eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr) button->onClick().RemoveListener(id);
    }
    listeners_.clear();
}

int DailyRewardView::ClaimedCount() {
    const int count = UserData::DailyRewardCount();
    // RefreshState uses the result as an index into _listItem, so a negative value must not get
    // through.
    if (count >= 0) return count;
    eng::Log::Error("TW Error: the daily-reward count {} is negative; it reads as no gift taken", count);
    return 0;
}

void DailyRewardView::OnEnable() {
    Popup::OnEnable();
    if (eng::GameObject* close = BtnClose()) close->SetActive(true);
    if (!_isInit)
        BuildRow();
    else
        RefreshState();
    // The row's children wake after the view itself: it is laid out and scrolled once they have.
    scrollPending_ = true;
}

void DailyRewardView::LateUpdate() {
    if (!scrollPending_) return;
    scrollPending_ = false;
    eng::ScrollRect* scroll = _scrollRect.get();
    // ScrollToUpcoming reads the entry's position and the content's width, so the layout has to be
    // brought up to date first.
    if (eng::RectTransform* content = scroll ? scroll->content() : nullptr) eng::LayoutRebuilder::Rebuild(*content);
    ScrollToUpcoming();
}

void DailyRewardView::OnDisable() {
    // A claim cut short (the scene went away) must not lock the view for good.
    claiming_ = false;
    Popup::OnDisable();
}

void DailyRewardView::BuildRow() {
    SetButtons();
    ItemDailyReward* temp = _tempItem.get();
    eng::ScrollRect* scroll = _scrollRect.get();
    eng::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!temp || !content) {
        eng::Log::Error("TW Error: DailyRewardView has no {}; the row stays empty",
                        temp ? "row content" : "day template");
    } else {
        const int count = ClaimedCount();
        for (int i = 0; i < static_cast<int>(_data.size()); ++i) {
            ItemDailyReward* item = eng::InstantiateT(temp, content);
            if (!item) continue;
            item->gameObject()->SetName("Day" + std::to_string(i + 1));
            item->gameObject()->SetActive(true);
            item->InitItem(_data[i], i);
            // With a count of 2, Day1 and Day2 become claimed, Day3 available and Day4 onwards
            // unavailable. The entry at the count is available even when today's gift is already
            // taken; SetButtons then offers the skip button in place of the claim.
            if (i == count) {
                item->SetState(State::AVAILABLE);
                _upcomingItem = item;
            } else {
                item->SetState(i < count ? State::CLAIMED : State::UNAVAILABLE);
            }
            _listItem.emplace_back(item);
        }
    }
    CheckAllReceived();
    _isInit = true;
    if (eng::GameObject* close = BtnClose()) close->SetActive(true);
}

// Sets only the entry at the stored count; the others keep the state they have. Once the count
// reaches the end of the row there is no such entry, and the buttons are left to CheckAllReceived.
void DailyRewardView::RefreshState() {
    const int count = ClaimedCount();
    if (count < static_cast<int>(_listItem.size())) {
        if (ItemDailyReward* item = _listItem[count].get()) {
            _upcomingItem = item;
            item->SetState(State::AVAILABLE);
        }
        SetButtons();
        if (eng::GameObject* all = _textAllReceived.get()) all->SetActive(false);
    }
    CheckAllReceived();
}

// Claim and skip exclude each other: claim shows while the daily bonus is valid, otherwise skip
// shows together with the come-back text.
void DailyRewardView::SetButtons() {
    const bool claimable = Utils::CheckValidDailyBonus();
    if (eng::GameObject* claim = _btnClaim.get()) claim->SetActive(claimable);
    if (eng::GameObject* skip = _btnSkip.get()) skip->SetActive(!claimable);
    if (eng::GameObject* comeBack = _textComeBack.get()) comeBack->SetActive(!claimable);
}

// Has to run after SetButtons, whose choice it overrides. With 3 records a count of 2 returns at
// once, while 3 hides both buttons and clears _upcomingItem, which makes OnClickClaim and
// OnClickSkip refuse. An empty _data counts as all received.
void DailyRewardView::CheckAllReceived() {
    if (ClaimedCount() < static_cast<int>(_data.size())) return;
    if (eng::GameObject* claim = _btnClaim.get()) claim->SetActive(false);
    if (eng::GameObject* skip = _btnSkip.get()) skip->SetActive(false);
    if (eng::GameObject* comeBack = _textComeBack.get()) comeBack->SetActive(false);
    _upcomingItem = {};
    if (eng::GameObject* all = _textAllReceived.get()) all->SetActive(true);
}

void DailyRewardView::ScrollToUpcoming() {
    eng::ScrollRect* scroll = _scrollRect.get();
    eng::RectTransform* content = scroll ? scroll->content() : nullptr;
    auto* view = scroll ? dynamic_cast<eng::RectTransform*>(scroll->transform()) : nullptr;
    if (!content || !view) return;
    // With every gift taken the row rests on its last day.
    ItemDailyReward* target = _upcomingItem.get();
    if (!target && !_listItem.empty()) target = _listItem.back().get();
    auto* entry = target ? dynamic_cast<eng::RectTransform*>(target->transform()) : nullptr;
    const float p = entry ? entry->anchoredPosition().x : 0.0f;
    const float V = view->rect().width;
    const float W = content->rect().width;
    // Brings the entry to the middle of the view by moving the content left, with the shift held
    // between 0 and W. With V = 600, an entry at p = 900 gives x = -600, and one at p = 200 would
    // give a shift of -100, which is raised to 0. Without an entry p is 0 and the row rests at its
    // start.
    content->SetAnchoredPosition({-std::min(std::max(p - V / 2, 0.0f), W), BASE_Y});
    scroll->StopMovement();
}

void DailyRewardView::OnShow() {
    if (claiming_) return;
    Popup::OnShow();
    if (UIManager* ui = UIManager::Instance()) {
        // OnClickHide turns these home screen entries on again.
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
    }
}

void DailyRewardView::OnClickClaim(bool isReward) {
    if (claiming_) return;
    ItemDailyReward* item = _upcomingItem.get();
    if (!item) {
        eng::Log::Error("TW Error: no daily gift is left to claim");
        return;
    }
    // The daily limit binds the claim button only; a watched advertisement passes with isReward
    // true.
    if (!isReward && !Utils::CheckValidDailyBonus()) {
        eng::Log::Error("TW Error: today's daily gift was already taken; the claim is refused");
        return;
    }
    if (eng::GameObject* close = BtnClose()) close->SetActive(false);
    claiming_ = true;
    if (eng::GameObject* claim = _btnClaim.get()) claim->SetActive(false);
    if (eng::GameObject* skip = _btnSkip.get()) skip->SetActive(false);
    ScrollToUpcoming();

    Utils::SetTimeStamp();
    item->OnClaim();
    // The new count is also the day's number counted from 1: with 2 gifts taken, 3 is stored and 3
    // goes into the event, matching the entry named Day3. It is stored before the closing delay
    // starts, so a view that goes away during the delay has already counted the gift.
    const int count = ClaimedCount() + 1;
    UserData::DailyRewardCount(count);
    // The event name is picked at run time, so fmt cannot check it while compiling and needs
    // fmt::runtime.
    TallowindSDK::SDKManager::AddTrackingEvent(
        fmt::format(fmt::runtime(isReward ? TallowindSDK::SDKManager::Events::DAILY_REWARD_DAY
                                          : TallowindSDK::SDKManager::Events::DAILY_CLAIM_DAY),
                    count));
    if (GameManager* boot = GameManager::Instance()) boot->IsShowMrec = false;
    StartRoutine(CloseAfterClaim());
}

eng::Routine DailyRewardView::CloseAfterClaim() {
    co_await eng::WaitForSecondsRealtime(CLOSE_DELAY);
    claiming_ = false;
    OnClickHide(false);
}

void DailyRewardView::OnClickSkip() {
    if (claiming_ || !_upcomingItem) return;
    // The callback may come after the view is gone, so it holds a Ref and tests it instead of
    // capturing this.
    eng::Ref<DailyRewardView> self(this);
    TallowindSDK::MediationManager* mediation = TallowindSDK::MediationManager::Instance();
    if (!mediation) {
        eng::Log::Error("TW Error: no advertising front to show the rewarded advertisement");
        return;
    }
    mediation->ShowRewarded([self](bool watched) {
        // OnClickClaim makes its own checks again, so a claim begun in the meantime is not
        // doubled. An advertisement not watched to the end changes nothing.
        if (watched && self) self->OnClickClaim(true);
    });
}

void DailyRewardView::OnClickHide(bool isFade) {
    if (claiming_ || !IsAllowClick()) return;
    Popup::OnClickHide(isFade);
    // OnEnable shows the button again at the next opening.
    if (eng::GameObject* close = BtnClose()) close->SetActive(false);
    if (GameManager* boot = GameManager::Instance()) boot->IsShowMrec = true;
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableSetting(true);
        ui->SetActiveBtnBuildHome(true);
    }
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->ShowMrec(true);
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(true);
        ui->EnableCollection(true);
        ui->EnableHalloween(true);
    }
}
