#pragma once

// Opened by UIManager::ShowDailyRewardView(), which loads "Views/DailyRewardView" once under the
// popup layer, activates it, calls Reset() and then OnShow().

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shell/Popup.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace eng
class DailyRewardSO;
class ItemDailyReward;

// The daily gift calendar: one gift per calendar day from a row of TOTAL_REWARD days, the next
// one at once for a rewarded advertisement, and special gifts that unlock collection entries.
class DailyRewardView : public Popup {
    ENG_TYPE(DailyRewardView)
public:
    static constexpr float BASE_Y = -15.0f;
    static constexpr float CLOSE_DELAY = 1.5f;  // real seconds between a claim and the close

    void Fields(eng::FieldVisitor& v) override;

    void OnShow() override;
    void OnClickHide(bool isFade) override;
    // The claim button calls it with false; a watched advertisement with true.
    void OnClickClaim(bool isReward);
    // Takes the next gift now if the player watches a rewarded advertisement to its end.
    void OnClickSkip();

    eng::Transform* EffectSlot() const { return _effectSlot.get(); }
    const std::vector<eng::Ref<ItemDailyReward>>& ListItem() const { return _listItem; }
    ItemDailyReward* UpcomingItem() const { return _upcomingItem.get(); }
    bool IsInit() const { return _isInit; }
    // A claim is running: the view takes no clicks until it closes itself.
    bool IsClaiming() const { return claiming_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void BuildRow();
    void RefreshState();
    void SetButtons();
    void CheckAllReceived();
    void ScrollToUpcoming();
    // Gifts taken so far; a negative stored count reads as none taken.
    static int ClaimedCount();
    eng::Routine CloseAfterClaim();

    std::vector<std::shared_ptr<DailyRewardSO>> _data;
    eng::Ref<ItemDailyReward> _tempItem;
    eng::Ref<eng::ScrollRect> _scrollRect;
    eng::Ref<eng::GameObject> _btnClaim;
    eng::Ref<eng::GameObject> _btnSkip;
    eng::Ref<eng::GameObject> _textComeBack;
    eng::Ref<eng::GameObject> _textAllReceived;
    eng::Ref<eng::Transform> _effectSlot;
    std::vector<eng::Ref<ItemDailyReward>> _listItem;
    eng::Ref<ItemDailyReward> _upcomingItem;
    bool _isInit = false;

    bool claiming_ = false;
    bool scrollPending_ = false;
    std::vector<std::pair<eng::Ref<eng::GameObject>, int>> listeners_;
};
