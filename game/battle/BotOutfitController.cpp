/*
 * Builds the opponent's outfit from item sets and moves its doll in and out of view. SetupBot must
 * supply the doll before InitBotSets, which copies the sets, shuffles them and sends the doll
 * away; DressBot runs once that move has ended. DiscardBot reverses it all, removing the doll and
 * the sets after the last move.
 */
#include "game/battle/BotOutfitController.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"

void BotOutfitController::SetupBot(ModelController* model) { _botModel = model; }

void BotOutfitController::ClearSets() {
    _itemSets.clear();
    // The sets are children of the holder, so destroying it removes them all.
    if (eng::GameObject* holder = holder_.get()) eng::Destroy(holder);
    holder_ = nullptr;
}

ItemSets* BotOutfitController::SecondarySet(const std::vector<ItemSets*>& sets) {
    if (sets.size() < 2) return nullptr;
    const std::string& first = sets[0]->gameObject()->name();
    // With set 0 a half set "A", set 1 a full set and set 2 a half set naming "A", the loop passes
    // over set 1 and returns set 2.
    for (std::size_t i = 1; i < sets.size(); ++i)
        if (sets[i]->IsHalfSet() && sets[i]->OtherSet() == first) return sets[i];
    return sets[1];
}

void BotOutfitController::InitBotSets(const std::vector<std::shared_ptr<eng::Prefab>>& itemSets) {
    ClearSets();
    // The sets are read, never shown: they stay under an inactive holder.
    eng::GameObject* holder = eng::GameObject::Create("BotSets", transform());
    // The holder is switched off before anything is made under it, so the sets are inactive from
    // the start.
    holder->SetActive(false);
    holder_ = holder;
    for (const auto& source : itemSets) {
        if (!source) continue;
        eng::GameObject* go = eng::Instantiate(source, holder->transform());
        if (!go) continue;
        // SecondarySet matches partners by object name, so each copy takes the name its prefab
        // gives.
        go->SetName(source->root().value("name", source->defaultName()));
        if (ItemSets* set = go->GetComponent<ItemSets>())
            _itemSets.emplace_back(set);
        else {
            eng::Log::Error("TW Error: {} is not an item set; the opponent leaves it out", source->file());
            eng::Destroy(go);
        }
    }
    // DressBot wears whatever comes first, so this shuffle is what varies the outfit.
    Utils::Shuffle(_itemSets);

    ModelController* bot = _botModel.get();
    if (!bot) {
        eng::Log::Error("TW Error: the opponent has no doll to dress");
        return;
    }
    // The doll leaves on the side where it stands: x of -3 sends it to x -50, and x of 0 also
    // counts as the left.
    const float side = bot->transform()->position().x > 0 ? 1.0f : -1.0f;
    eng::Ref<BotOutfitController> self(this);
    MoveBot(BOT_OUT_POS * side, [self] {
        if (BotOutfitController* b = self.get()) b->DressBot();
    });
}

void BotOutfitController::WearSet(ItemSets* set) {
    ModelController* bot = _botModel.get();
    if (!bot || !set) return;
    for (ItemWearable* item : set->GetAllItem()) {
        bot->EquipClone(item);
        bot->transform()->SetPosition(BOT_OUT_POS);
    }
}

void BotOutfitController::DressBot() {
    std::vector<ItemSets*> sets;
    // The move took time, so sets destroyed since then are dropped here.
    for (const auto& ref : _itemSets)
        if (ItemSets* s = ref.get()) sets.push_back(s);
    if (sets.empty()) {
        eng::Log::Error("TW Error: the opponent has no sets to wear");
        return;
    }
    WearSet(sets[0]);
    if (sets[0]->IsHalfSet()) {
        eng::Log::Info("Add secondary set for bot");
        // With only one set SecondarySet returns null, which WearSet ignores, and the half set is
        // worn alone.
        WearSet(SecondarySet(sets));
    }
}

void BotOutfitController::MoveBot(const eng::Vector3& position, std::function<void()> callback) {
    ModelController* bot = _botModel.get();
    if (!bot) {
        eng::Log::Error("TW Error: the opponent has no doll to move");
        // The callback runs even without a doll, so DiscardBot still clears its sets.
        if (callback) callback();
        return;
    }
    eng::Tweening::Kill(bot->transform());
    eng::TweenMove(bot->transform(), position, MOVE_TIME).OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void BotOutfitController::DiscardBot() {
    eng::Ref<BotOutfitController> self(this);
    MoveBot(BOT_OUT_POS, [self] {
        BotOutfitController* b = self.get();
        if (!b) return;
        if (ModelController* bot = b->_botModel.get()) eng::Destroy(bot->gameObject());
        b->ClearSets();
        b->_botModel = nullptr;
    });
}
