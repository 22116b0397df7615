/*
 * Shows one day of the daily-reward row and pays out its gift. InitItem fills the tile and clears
 * its marker and mask, then SetState shows whether the day is claimable or claimed. OnClaim first
 * records the gift in UserData and only then plays an effect, so a missing icon or effect slot
 * costs the animation, not the gift. The effects fly copies of the tile's pictures inside the
 * parent view's effect slot.
 */
#include "game/shell/ItemDailyReward.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/shell/DailyRewardSO.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/UIManager.h"

#include <string>

void ItemDailyReward::Fields(eng::FieldVisitor& v) {
    v("_preview", _preview);
    v("_txtValue", _txtValue);
    v("_bgSpecial", _bgSpecial);
    v("_mask", _mask);
    v("_textTitle", _textTitle);
    v("_iconNext", _iconNext);
    v("_iconDiamond", _iconDiamond);
}

void ItemDailyReward::Awake() {
    if (LanguageEvent::instance()) {
        LanguageEvent::StartListening<&ItemDailyReward::ChangeLanguage>(Localization::CHANGE_LANG, this);
        listening_ = true;
    }
}

void ItemDailyReward::OnDestroy() {
    if (listening_) LanguageEvent::StopListening<&ItemDailyReward::ChangeLanguage>(Localization::CHANGE_LANG, this);
    // Stops the tweens bound to this tile's own transform. The flying copies have their own
    // transforms under the effect slot and end by themselves.
    eng::Tweening::Kill(transform());
}

// Call SetState afterwards: this hides the marker and mask but leaves state_ as it was. Null data
// counts as an ordinary day worth 0, with the error logged.
void ItemDailyReward::InitItem(std::shared_ptr<DailyRewardSO> data, int index) {
    _data = std::move(data);
    _index = index;
    if (!_data) eng::Log::Error("TW Error: daily reward day {} has no data; it gives nothing", index + 1);
    const bool special = _data && _data->IsSpecial();
    if (eng::Text* value = _txtValue.get()) {
        value->gameObject()->SetActive(!special);
        if (!special) value->SetText(std::to_string(_data ? _data->Value() : 0));
    }
    if (eng::GameObject* bg = _bgSpecial.get()) bg->SetActive(special);
    // Only a special day replaces the preview sprite; an ordinary day leaves the one already
    // there.
    if (special) {
        if (eng::Image* preview = _preview.get()) {
            preview->SetSprite(_data->Preview());
            preview->SetNativeSize();
        }
    }
    // Reads _index, which must be stored by now: index 2 gives the caption number 3.
    ChangeLanguage();
    if (eng::GameObject* next = _iconNext.get()) next->SetActive(false);
    SetMask(false);
}

// Without a title, a Localization or a caption string the old text stays, so a bare number is
// never shown.
void ItemDailyReward::ChangeLanguage() {
    eng::Text* title = _textTitle.get();
    const Localization* localization = Localization::Instance();
    if (!title || !localization) return;
    const std::string day = localization->GetStr(CAPTION_TEXT);
    if (day.empty()) return;
    title->SetText(day + " " + std::to_string(_index + 1));
    title->SetFont(localization->GetFont());
}

// Marker and mask exclude each other: AVAILABLE shows the marker, CLAIMED the mask, and any other
// state neither.
void ItemDailyReward::SetState(Configs::DAILY_BONUS_STATE state) {
    state_ = state;
    if (eng::GameObject* next = _iconNext.get()) next->SetActive(state == Configs::DAILY_BONUS_STATE::AVAILABLE);
    SetMask(state == Configs::DAILY_BONUS_STATE::CLAIMED);
}

void ItemDailyReward::SetMask(bool isLock) {
    for (const eng::Ref<eng::GameObject>& mask : _mask) {
        if (eng::GameObject* go = mask.get()) go->SetActive(isLock);
    }
}

// Does not look at state_, so the caller decides which day may be claimed and calls this once for
// it; each further call adds the coins again. A day without data is still marked claimed.
void ItemDailyReward::OnClaim() {
    SetState(Configs::DAILY_BONUS_STATE::CLAIMED);
    if (!_data) return;
    if (!_data->IsSpecial()) {
        UserData::AddCoin(_data->Value());
        CoinEffect();
        return;
    }
    // Set for a special gift even when its own key is empty, so the two keys are independent.
    UserData::SetUniqueKey(Configs::IS_RECEIVED_FIRST_REWARD);
    if (_data->KeyUnlocked().empty()) {
        eng::Log::Error("TW Error: the special gift of day {} unlocks no key", _index + 1);
    } else {
        UserData::SetUniqueKey(_data->KeyUnlocked());
    }
    ItemEffect();
}

DailyRewardView* ItemDailyReward::View() const { return GetComponentInParent<DailyRewardView>(); }

void ItemDailyReward::CoinEffect() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::COIN);
    eng::GameObject* icon = _iconDiamond.get();
    DailyRewardView* view = View();
    eng::Transform* slot = view ? view->EffectSlot() : nullptr;
    if (!icon || !slot) {
        eng::Log::Error("TW Error: daily reward day {} has no {} for its coins", _index + 1,
                        icon ? "effect slot" : "coin icon");
        return;
    }
    const UIManager* ui = UIManager::Instance();
    const eng::Vector3 origin = icon->transform()->position();
    // Copy k starts k * 0.05 s late, so the last one (k = 9) starts at 0.45 s. Each scatters for
    // 0.5 s, then shrinks while it flies to the coin counter. Without a UIManager it shrinks where
    // it scattered.
    for (int k = 0; k < COIN_COPIES; ++k) {
        eng::GameObject* coin = eng::Instantiate(icon, slot);
        if (!coin) continue;
        coin->SetActive(true);
        coin->transform()->SetPosition(origin);
        coin->transform()->SetLocalScale({1, 1, 1});
        const float a = static_cast<float>(eng::Random::Range(-2, 2));
        const float b = static_cast<float>(eng::Random::Range(-2, 2));
        eng::Sequence seq = eng::Tweening::Sequence();
        seq.AppendInterval(COIN_STAGGER * static_cast<float>(k));
        // The offset is in the slot's own units, from -80 to 40 on each axis, and is turned into
        // world space because origin is a world position.
        const eng::Vector3 spread = slot->TransformVector({a * COIN_SPREAD_STEP, b * COIN_SPREAD_STEP, 0});
        seq.Append(eng::TweenMove(coin->transform(), origin + spread, COIN_SCATTER_TIME));
        seq.Append(eng::TweenScale(coin->transform(), COIN_SHRINK_SCALE, COIN_SHRINK_TIME));
        if (ui) seq.Join(eng::TweenMove(coin->transform(), ui->CoinPos(), COIN_FLY_TIME));
        // The callback holds a Ref rather than the raw pointer, since the copy may already be gone
        // when the sequence ends.
        eng::Ref<eng::GameObject> copy(coin);
        seq.OnComplete([copy] {
            if (copy) eng::Destroy(copy.get());
        });
        seq.SetTarget(coin);
        seq.SetUpdate(true);
    }
}

void ItemDailyReward::ItemEffect() {
    // The notice flag and the collection button come before the picture checks, so the new
    // collection is announced even when no copy can fly.
    UserData::IsNotifyNewCollection(true);
    if (UIManager* ui = UIManager::Instance()) ui->EnableCollection(true);
    eng::Image* preview = _preview.get();
    DailyRewardView* view = View();
    eng::Transform* slot = view ? view->EffectSlot() : nullptr;
    if (!preview || !slot) return;
    eng::GameObject* copy = eng::Instantiate(preview->gameObject(), slot);
    if (!copy) return;
    copy->SetActive(true);
    copy->transform()->SetPosition(preview->transform()->position());
    // The copy starts as large as the picture looks in its tile.
    const eng::Vector3 from = preview->transform()->lossyScale(), slotScale = slot->lossyScale();
    // World scale is local scale times the slot's, so it is divided out: a picture at 2 under a
    // slot at 0.5 gets 4. A slot flattened to 0 would divide by zero, and the copy then keeps the
    // scale it was made with.
    if (slotScale.x != 0 && slotScale.y != 0) {
        copy->transform()->SetLocalScale({from.x / slotScale.x, from.y / slotScale.y, 1});
    }
    eng::Ref<eng::GameObject> ref(copy);
    // The copy goes once it has shrunk, so no stray picture waits in the view for its next show.
    eng::TweenScale(copy->transform(), ITEM_SHRINK_SCALE, ITEM_SHRINK_TIME).SetUpdate(true).OnComplete([ref] {
        if (ref) eng::Destroy(ref.get());
    });
}
