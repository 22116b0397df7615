#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/AnimateText.h"

#include <array>
#include <string>

namespace eng {
class CanvasGroup;
class Transform;
}  // namespace eng

// One contestant's side of the battle interface.
struct UIGroup {
    eng::Ref<eng::GameObject> Object;
    eng::Ref<eng::RectTransform> Rect;
    eng::Ref<eng::Text> TextName;
    eng::Ref<AnimateText> TextPoint;
    eng::Ref<eng::ParticleSystem> Effect;

    void Fields(eng::FieldVisitor& v) {
        v("Object", Object);
        v("Rect", Rect);
        v("TextName", TextName);
        v("TextPoint", TextPoint);
        v("Effect", Effect);
    }
};

// The battle interface: both contestants' name tags and running totals, and the versus badge.
// The totals decide the winner. Content: `_group` (0 the player, 1 the opponent), `_battleGroup`,
// `_versusIcon`. Its canvas renders to the main camera, so a tag's position is a world position
// that score trails can fly to.
class BattleUI : public eng::Behaviour {
    ENG_TYPE(BattleUI)
public:
    static constexpr const char* PLAYER_NAME = "You";
    static constexpr float FADE_DELAY = 0.5f;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float HIDE_TIME = 0.5f;
    static constexpr float VS_IN_TIME = 0.35f;
    static constexpr float VS_SETTLE_TIME = 0.25f;
    static constexpr float TAG_MOVE_TIME = 0.5f;
    static constexpr float TAG_RIGHT_X = -150.0f;
    static constexpr float TAG_LEFT_X = 200.0f;

    void Fields(eng::FieldVisitor& v) override;

    void SetupBattleUIBegin();
    void SetupBattleUISequence();
    void SetupBotName(std::string name);
    void UpdateScore(int index, const eng::Vector3& startPos, int value);
    void MoveTagName(bool isRight);
    void ResetTagName();
    void SetActiveVS(bool isActive);
    void HideBattleUI();

    const std::array<int, 2>& PlayerScore() const { return playerScore_; }
    const std::string& BotName() const { return _botName; }
    // Score trails still on their way to a tag.
    int PendingScores() const { return pending_; }
    const UIGroup& Group(int index) const { return _group[index]; }

protected:
    void OnDisable() override;

private:
    void ShowVersus();

    std::array<UIGroup, 2> _group;
    eng::Ref<eng::CanvasGroup> _battleGroup;
    eng::Ref<eng::Transform> _versusIcon;
    std::string _botName;

    std::array<int, 2> playerScore_{0, 0};
    int pending_ = 0;
};
