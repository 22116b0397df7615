#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/shell/Popup.h"

#include <array>
#include <functional>
#include <vector>

namespace eng {
class Button;
class Text;
class Transform;
}  // namespace eng

// UIManager::ShowRewardView and ShowRewardViewInButton load "Views/RewardView" and call
// SetType(type, callback).
//
// The coin reward popup. Type 0 (free reward) pays FREE_REWARD_VALUE for a completed rewarded
// advertisement; any other type (after a won battle) pays BATTLE_REWARD_VALUE at once, or twice
// that for a completed rewarded advertisement. Coins fly to the coin panel, then the view closes
// and calls its launcher's callback.
class RewardView : public Popup {
    ENG_TYPE(RewardView)
public:
    static constexpr int FREE_REWARD_VALUE = 50;
    static constexpr int BATTLE_REWARD_VALUE = 100;
    static constexpr int TYPE_FREE = 0;
    static constexpr int CLAIM = 0;
    static constexpr int CLAIM_DOUBLE = 1;
    // Real seconds between the coin burst and the close.
    static constexpr float DELAY_CLOSE = 1.2f;

    // The coin burst shared with the story-complete view.
    static constexpr int BURST_COUNT = 10;
    static constexpr float BURST_STAGGER = 0.05f;
    static constexpr float BURST_SPREAD_TIME = 0.5f;
    static constexpr float BURST_FLY_TIME = 0.5f;
    static constexpr float BURST_SHRINK_TIME = 0.4f;
    static constexpr float BURST_SHRINK_SCALE = 0.5f;
    // One step of the random spread (whole steps from -2 to 1), in reference interface units.
    static constexpr float BURST_SPREAD_STEP = 40.0f;

    struct BurstOptions {
        bool unscaled = true;
        bool shrink = true;
    };
    // Copies `icon` BURST_COUNT times under `parent` at the icon's position; each copy spreads a
    // little, flies to the coin panel (UIManager::CoinPos) and is destroyed there. The copies
    // made are appended to `made`.
    static void PlayCoinBurst(eng::Transform* parent, eng::GameObject* icon, BurstOptions options,
                              std::vector<eng::Ref<eng::GameObject>>& made);
    // Where the burst flies: the coin panel's icon, or `fallback` (logged) without a home screen.
    static eng::Vector3 CoinTarget(const eng::Vector3& fallback);

    void Fields(eng::FieldVisitor& v) override;

    void SetType(int index, std::function<void()> callback);
    // Free type: a completed rewarded advertisement pays FREE_REWARD_VALUE.
    void OnClickReward();
    // Battle type: CLAIM pays BATTLE_REWARD_VALUE at once, CLAIM_DOUBLE twice that after a
    // completed rewarded advertisement.
    void OnClickClaim(int type);
    void OnClickHide(bool isFade) override;

    int Type() const { return type_; }
    // A closing routine is paying out; every click is ignored until the view closes.
    bool IsClosing() const { return closing_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Hides the close button (unless keepClose) and both rows, then pays `value`.
    void BeginClose(int value, bool keepClose);
    // Shows a rewarded advertisement and closes with `value` once it has paid.
    void CloseAfterRewarded(int value, const char* rewardName);
    eng::Routine DelayClose(int value);
    void ShowValue(int value);
    void BindButton(const eng::Ref<eng::Button>& button, std::function<void()> handler);

    eng::Ref<eng::GameObject> _iconDiamon;
    std::array<eng::Ref<eng::GameObject>, 2> _layoutBtn;
    eng::Ref<eng::Text> _textRewardValue;
    eng::Ref<eng::Text> _textTitle;
    // The row buttons: watch for the free reward; claim and double after a battle.
    eng::Ref<eng::Button> _btnReward;
    eng::Ref<eng::Button> _btnClaim;
    eng::Ref<eng::Button> _btnDouble;
    std::function<void()> _callback;
    eng::RoutineHandle _delayClose;

    int type_ = TYPE_FREE;
    bool closing_ = false;
    std::vector<eng::Ref<eng::GameObject>> burst_;
    std::vector<std::pair<eng::Ref<eng::Button>, int>> listeners_;
};
