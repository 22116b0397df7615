/*
 * Pays out coins in one of two modes chosen by SetType: a free reward earned with an
 * advertisement, or a battle reward taken plain or doubled by one. Every payout goes through
 * BeginClose, which raises closing_ and starts DelayClose; that routine adds the coins, waits,
 * runs the callback and hides the view. Closing without a claim goes through OnClickHide, which
 * pays nothing but still runs the callback. closing_ and the click gate of Popup together keep a
 * second payout from starting.
 */
#include "game/shell/RewardView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/shell/UIManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"

#include <fmt/format.h>

namespace {

void PlaySound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound);
}

void Unpause() {
    if (GameManager* boot = GameManager::Instance())
        boot->PauseGame(false);
    else
        eng::Time::SetTimeScale(1.0f);
}

}  // namespace

void RewardView::Fields(eng::FieldVisitor& v) {
    Popup::Fields(v);
    v("_iconDiamon", _iconDiamon);
    v("_layoutBtn", _layoutBtn);
    v("_textRewardValue", _textRewardValue);
    v("_textTitle", _textTitle);
    v("_btnReward", _btnReward);
    v("_btnClaim", _btnClaim);
    v("_btnDouble", _btnDouble);
}

void RewardView::BindButton(const eng::Ref<eng::Button>& button, std::function<void()> handler) {
    // The button is stored with its listener id, so OnDestroy can remove exactly what was added.
    // Missing buttons are skipped.
    if (eng::Button* b = button.get()) listeners_.emplace_back(button, b->onClick().AddListener(std::move(handler)));
}

void RewardView::Awake() {
    BindButton(_btnReward, [this] { OnClickReward(); });
    BindButton(_btnClaim, [this] { OnClickClaim(CLAIM); });
    BindButton(_btnDouble, [this] { OnClickClaim(CLAIM_DOUBLE); });
    eng::GameObject* close = BtnClose();
    if (close) {
        if (auto* b = close->GetComponent<eng::Button>())
            BindButton(eng::Ref<eng::Button>(b), [this] { OnClickHide(false); });
    }
}

void RewardView::OnDestroy() {
    for (auto& [button, id] : listeners_) {
        if (eng::Button* b = button.get()) b->onClick().RemoveListener(id);
    }
    listeners_.clear();
}

void RewardView::OnDisable() {
    Popup::OnDisable();
    // A burst cut short by the close must not leave coins hanging over the next launch.
    for (auto& coin : burst_) {
        // Coins that finished their flight have destroyed themselves, and their references are
        // empty by now.
        if (eng::GameObject* go = coin.get()) eng::Destroy(go);
    }
    burst_.clear();
    // Cleared here and not in DelayClose, so the buttons stay dead until the view is really gone.
    closing_ = false;
}

void RewardView::ShowValue(int value) {
    if (eng::Text* text = _textRewardValue.get()) text->SetText(fmt::format("+{0}", value));
}

void RewardView::SetType(int index, std::function<void()> callback) {
    PlaySound(Configs::SOUND_INDEX::REWARD_APPEAR);
    _callback = std::move(callback);
    // The view is reused, so a delayed close left from an earlier opening could otherwise hide
    // this one. Its coins are not lost, as they were added before the wait.
    StopRoutine(_delayClose);
    closing_ = false;
    type_ = index;

    // Any index other than TYPE_FREE is treated as the battle reward.
    const bool isFree = index == TYPE_FREE;
    ShowValue(isFree ? FREE_REWARD_VALUE : BATTLE_REWARD_VALUE);
    if (eng::GameObject* row = _layoutBtn[0].get()) row->SetActive(isFree);
    if (eng::GameObject* row = _layoutBtn[1].get()) row->SetActive(!isFree);
    OnShow();
}

void RewardView::OnClickReward() {
    if (!IsAllowClick() || closing_) return;
    CloseAfterRewarded(FREE_REWARD_VALUE, "free");
}

void RewardView::OnClickClaim(int type) {
    if (!IsAllowClick() || closing_) return;
    if (type != CLAIM_DOUBLE) {
        // A plain claim pays at once. Its close control stays visible, but OnClickHide ignores it
        // while closing_ is up.
        BeginClose(BATTLE_REWARD_VALUE, true);
        return;
    }
    CloseAfterRewarded(BATTLE_REWARD_VALUE * 2, "doubled");
}

void RewardView::CloseAfterRewarded(int value, const char* rewardName) {
    auto* ads = TallowindSDK::MediationManager::Instance();
    if (!ads) {
        eng::Log::Error("TW Error: MediationManager is null; the {} reward is not paid", rewardName);
        return;
    }
    eng::Ref<RewardView> self(this);
    ads->ShowRewarded([self, value](bool isSuccess) {
        RewardView* view = self.get();
        // The result can arrive after the view was destroyed or closed, or after a plain claim was
        // made meanwhile; in those cases nothing is paid. closing_ stays down while the
        // advertisement runs, so a failed one leaves the buttons usable.
        if (!view || !isSuccess) return;
        if (view->closing_ || !view->gameObject()->activeInHierarchy()) return;
        view->BeginClose(value, false);
    });
}

void RewardView::BeginClose(int value, bool keepClose) {
    closing_ = true;
    if (!keepClose) {
        if (eng::GameObject* close = BtnClose()) close->SetActive(false);
    }
    for (auto& row : _layoutBtn) {
        if (eng::GameObject* go = row.get()) go->SetActive(false);
    }
    _delayClose = StartRoutine(DelayClose(value));
}

eng::Routine RewardView::DelayClose(int value) {
    PlaySound(Configs::SOUND_INDEX::COIN);
    ShowValue(value);
    PlayCoinBurst(transform(), _iconDiamon.get(), BurstOptions{true, true}, burst_);
    // Added before the wait, so the player keeps the coins even if the view is closed during it.
    UserData::AddCoin(value);

    // Real time, because the game may be paused behind the popup and scaled time would then stand
    // still.
    co_await eng::WaitForSecondsRealtime(DELAY_CLOSE);

    Unpause();
    if (_callback) {
        if (TallowindSDK::TW_Data::GetBoolData("show_mrec_MAX")) {
            if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(true);
        }
        // The callback may open another view; it is taken first so it runs once.
        auto callback = std::move(_callback);
        // A moved-from std::function is valid but its content is unspecified, so it is emptied
        // explicitly for the later checks.
        _callback = nullptr;
        callback();
    }
    // OnHide has no gate. OnClickHide would return at once here, since closing_ is still up.
    OnHide({});
}

void RewardView::OnClickHide(bool /*isFade*/) {
    // Nothing happens while the view animates or pays out, so the callback runs once.
    if (!IsAllowClick() || closing_) return;
    // The argument is ignored and the view always leaves by shrinking. This only starts the hide,
    // so the callback below runs before the view is inactive.
    Popup::OnClickHide(false);
    if (eng::GameObject* close = BtnClose()) close->SetActive(false);
    if (_callback) {
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}

eng::Vector3 RewardView::CoinTarget(const eng::Vector3& fallback) {
    if (UIManager* ui = UIManager::Instance()) return ui->CoinPos();
    eng::Log::Error("TW Error: UIManager is null; the coins fly nowhere");
    // The coins then end where they began, at the icon.
    return fallback;
}

void RewardView::PlayCoinBurst(eng::Transform* parent, eng::GameObject* icon, BurstOptions options,
                               std::vector<eng::Ref<eng::GameObject>>& made) {
    if (!parent || !icon) {
        eng::Log::Error("TW Error: the coin burst has no coin icon");
        return;
    }
    const eng::Vector3 from = icon->transform()->position();
    const eng::Vector3 to = CoinTarget(from);
    for (int i = 0; i < BURST_COUNT; ++i) {
        eng::GameObject* coin = eng::Instantiate(icon, parent);
        if (!coin) continue;
        // The copied icon may be inactive, and its copy would then not be seen.
        coin->SetActive(true);
        eng::Transform* t = coin->transform();
        t->SetLocalScale({1, 1, 1});
        t->SetPosition(from);
        t->SetAsLastSibling();
        // The list belongs to the caller, who can destroy coins still in flight, as OnDisable
        // does.
        made.emplace_back(coin);

        const float dx = static_cast<float>(eng::Random::Range(-2, 2)) * BURST_SPREAD_STEP;
        const float dy = static_cast<float>(eng::Random::Range(-2, 2)) * BURST_SPREAD_STEP;
        // The offset is a whole number of steps along the parent's own axes. TransformVector turns
        // it into world space, where the start and target positions are given.
        const eng::Vector3 spread = from + parent->TransformVector({dx, dy, 0});

        eng::Ref<eng::GameObject> ref(coin);
        eng::Sequence seq = eng::Tweening::Sequence();
        // Coin 0 leaves at once and coin 3 waits three times BURST_STAGGER, so they fly in a row.
        if (i > 0) seq.AppendInterval(static_cast<float>(i) * BURST_STAGGER);
        seq.Append(eng::TweenMove(t, spread, BURST_SPREAD_TIME));
        seq.Append(eng::TweenMove(t, to, BURST_FLY_TIME));
        // Joined to the flight, so the coin shrinks on its way to the target and not after it.
        if (options.shrink) seq.Join(eng::TweenScale(t, BURST_SHRINK_SCALE, BURST_SHRINK_TIME));
        seq.SetUpdate(options.unscaled).SetTarget(coin).OnComplete([ref] {
            if (eng::GameObject* go = ref.get()) eng::Destroy(go);
        });
    }
}
