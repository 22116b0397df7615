#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/core/Configs.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class DailyRewardSO;
class DailyRewardView;

// One day of the daily-reward row: its caption ("Day 3" in the current language), the coins or
// the special picture, the marker of the claimable day and the mask over a claimed one.
class ItemDailyReward : public eng::Behaviour {
    ENG_TYPE(ItemDailyReward)
public:
    static constexpr int CAPTION_TEXT = 12;  // "Day"
    static constexpr int COIN_COPIES = 10;
    static constexpr float COIN_STAGGER = 0.05f;
    static constexpr float COIN_SCATTER_TIME = 0.5f;
    static constexpr float COIN_SHRINK_TIME = 0.4f;
    static constexpr float COIN_SHRINK_SCALE = 0.5f;
    static constexpr float COIN_FLY_TIME = 0.5f;
    // One step of the coins' random spread (whole steps from -2 to 1), in reference interface
    // units: the interface measures in pixels, where a bare step would not show.
    static constexpr float COIN_SPREAD_STEP = 40.0f;
    static constexpr float ITEM_SHRINK_TIME = 1.0f;
    static constexpr float ITEM_SHRINK_SCALE = 0.1f;

    void Fields(eng::FieldVisitor& v) override;

    void InitItem(std::shared_ptr<DailyRewardSO> data, int index);
    void SetState(Configs::DAILY_BONUS_STATE state);
    void SetMask(bool isLock);
    // Gives the gift: coins, or the special gift's key; then its flying effect.
    void OnClaim();
    // Re-reads the caption in the current language.
    void ChangeLanguage();

    const std::shared_ptr<DailyRewardSO>& Data() const { return _data; }
    int Index() const { return _index; }
    Configs::DAILY_BONUS_STATE State() const { return state_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CoinEffect();
    void ItemEffect();
    DailyRewardView* View() const;

    eng::Ref<eng::Image> _preview;
    eng::Ref<eng::Text> _txtValue;
    eng::Ref<eng::GameObject> _bgSpecial;
    std::vector<eng::Ref<eng::GameObject>> _mask;
    eng::Ref<eng::Text> _textTitle;
    eng::Ref<eng::GameObject> _iconNext;
    eng::Ref<eng::GameObject> _iconDiamond;
    std::shared_ptr<DailyRewardSO> _data;
    int _index = 0;

    Configs::DAILY_BONUS_STATE state_ = Configs::DAILY_BONUS_STATE::UNAVAILABLE;
    bool listening_ = false;
};
