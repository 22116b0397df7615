/*
 * Drives the battle overlay: the fade of the whole group, the versus icon, the two name tags and
 * the running scores. SetupBattleUIBegin clears the state, SetupBotName stores the opponent's
 * name, and SetupBattleUISequence then writes the labels and fades the group in, ending with
 * ShowVersus. UpdateScore adds points only when their flying effect lands. Side 0 is the player
 * and side 1 the opponent throughout.
 */
#include "game/battle/BattleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SFXManager.h"
#include "game/dressup/ObjectsManager.h"
#include "game/shell/AnimateText.h"

void BattleUI::Fields(eng::FieldVisitor& v) {
    v("_group", _group);
    v("_battleGroup", _battleGroup);
    v("_versusIcon", _versusIcon);
}

// The versus tweens are found through the icon because ShowVersus sets it as the target of both
// its sequences.
void BattleUI::OnDisable() {
    if (eng::CanvasGroup* group = _battleGroup.get()) eng::Tweening::Kill(group);
    if (eng::Transform* vs = _versusIcon.get()) eng::Tweening::Kill(vs);
    for (const UIGroup& g : _group)
        if (eng::RectTransform* rect = g.Rect.get()) eng::Tweening::Kill(rect);
}

void BattleUI::SetupBattleUIBegin() {
    if (eng::CanvasGroup* group = _battleGroup.get()) {
        eng::Tweening::Kill(group);
        group->gameObject()->SetActive(false);
    }
    playerScore_ = {0, 0};
    pending_ = 0;
}

void BattleUI::SetupBattleUISequence() {
    if (eng::Transform* vs = _versusIcon.get()) vs->gameObject()->SetActive(false);
    if (eng::CanvasGroup* group = _battleGroup.get()) {
        eng::Tweening::Kill(group);
        group->gameObject()->SetActive(true);
        group->SetAlpha(0);
        eng::Ref<BattleUI> self(this);
        // The icon waits for the fade to finish, so its entrance isn't played on a
        // half-transparent group.
        eng::TweenFade(group, 1.0f, FADE_TIME).SetDelay(FADE_DELAY).OnComplete([self] {
            if (BattleUI* ui = self.get()) ui->ShowVersus();
        });
    } else {
        eng::Log::Error("TW Error: BattleUI has no battle group");
    }
    for (int k = 0; k < 2; ++k) {
        // The opponent's name is read here once, so SetupBotName has to run before this; a later
        // call doesn't change the label.
        if (eng::Text* name = _group[k].TextName.get()) name->SetText(k == 0 ? std::string(PLAYER_NAME) : _botName);
        if (AnimateText* points = _group[k].TextPoint.get()) points->SetText(0, false);
    }
}

void BattleUI::ShowVersus() {
    eng::Transform* vs = _versusIcon.get();
    if (!vs) return;
    eng::Tweening::Kill(vs);
    vs->gameObject()->SetActive(true);
    vs->SetLocalScale({0, 0, 0});
    vs->SetLocalEulerAngles({0, 0, 90});
    // Two sequences run side by side with the same step times: the icon turns from 90 past upright
    // to -10 while growing from 0 to 2, then settles at 0 degrees and scale 1.
    eng::Tweening::Sequence()
        .Append(eng::TweenLocalRotate(vs, {0, 0, -10}, VS_IN_TIME).SetEase(eng::Ease::OutSine))
        .Append(eng::TweenLocalRotate(vs, {0, 0, 0}, VS_SETTLE_TIME).SetEase(eng::Ease::InSine))
        .SetTarget(vs);
    eng::Tweening::Sequence()
        .Append(eng::TweenScale(vs, 2.0f, VS_IN_TIME).SetEase(eng::Ease::OutSine))
        .Append(eng::TweenScale(vs, 1.0f, VS_SETTLE_TIME).SetEase(eng::Ease::InSine))
        .SetTarget(vs);
}

void BattleUI::SetupBotName(std::string name) {
    _botName = std::move(name);
    eng::Log::Info("Setup Name " + _botName);
}

void BattleUI::UpdateScore(int index, const eng::Vector3& startPos, int value) {
    if (index < 0 || index > 1) {
        eng::Log::Error("TW Error: BattleUI.UpdateScore for side {}", index);
        return;
    }
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::SCORE_PARTICLE);
    // The effect flies to the side's name label, flattened to z 0. Without a label it heads for
    // the world origin.
    eng::Vector3 end{0, 0, 0};
    if (eng::Text* name = _group[index].TextName.get()) {
        const eng::Vector3 p = name->transform()->position();
        end = {p.x, p.y, 0};
    }
    // Counted up before the effect starts and down in land, so pending_ is the number of score
    // effects still on their way.
    ++pending_;
    eng::Ref<BattleUI> self(this);
    auto land = [self, index, value] {
        BattleUI* ui = self.get();
        if (!ui) return;
        --ui->pending_;
        // The total is updated on landing, not at launch, so overlapping effects add up in turn: 7
        // and then 9 on one side show 7, then 16.
        ui->playerScore_[index] += value;
        if (AnimateText* points = ui->_group[index].TextPoint.get()) points->SetText(ui->playerScore_[index], true);
        if (eng::ParticleSystem* effect = ui->_group[index].Effect.get()) effect->Play();
    };
    if (ObjectsManager* factory = ObjectsManager::Instance())
        factory->ShowScoreEffect(startPos, end, land);
    else
        land();
}

void BattleUI::MoveTagName(bool isRight) {
    // Shows one side's tag alone and slides it to that side's x; ResetTagName brings both back.
    const int shown = isRight ? 1 : 0;
    if (eng::GameObject* other = _group[1 - shown].Object.get()) other->SetActive(false);
    if (eng::GameObject* tag = _group[shown].Object.get()) tag->SetActive(true);
    if (eng::RectTransform* rect = _group[shown].Rect.get()) {
        eng::Tweening::Kill(rect);
        eng::TweenAnchorPosX(rect, isRight ? TAG_RIGHT_X : TAG_LEFT_X, TAG_MOVE_TIME);
    }
}

void BattleUI::ResetTagName() {
    for (const UIGroup& g : _group) {
        if (eng::GameObject* tag = g.Object.get()) tag->SetActive(true);
        if (eng::RectTransform* rect = g.Rect.get()) {
            eng::Tweening::Kill(rect);
            // Only x goes back to 0, since MoveTagName changes nothing else; y keeps its current
            // value.
            rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
        }
    }
}

void BattleUI::SetActiveVS(bool isActive) {
    if (eng::Transform* vs = _versusIcon.get()) vs->gameObject()->SetActive(isActive);
}

void BattleUI::HideBattleUI() {
    if (eng::CanvasGroup* group = _battleGroup.get()) {
        // A fade-in still running, or waiting out its delay, would otherwise work against this
        // fade and could bring up the versus icon. The group stays active at alpha 0 until
        // SetupBattleUIBegin switches it off.
        eng::Tweening::Kill(group);
        eng::TweenFade(group, 0.0f, HIDE_TIME);
    }
}
