#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

class ItemSets;
class ModelController;

// The computer opponent: dresses its doll off screen from the sets of the theme the player did
// not pick, brings it in for the battle and sends it away at the result. The sets are made
// under this object, inactive, and removed with the doll.
class BotOutfitController : public eng::Behaviour {
    ENG_TYPE(BotOutfitController)
public:
    static constexpr eng::Vector3 BOT_OUT_POS{50, 0, 0};
    static constexpr float MOVE_TIME = 0.5f;

    void InitBotSets(const std::vector<std::shared_ptr<eng::Prefab>>& itemSets);
    void MoveBot(const eng::Vector3& position, std::function<void()> callback = {});
    void DiscardBot();
    void SetupBot(ModelController* model);

    ModelController* BotModel() const { return _botModel.get(); }
    const std::vector<eng::Ref<ItemSets>>& Sets() const { return _itemSets; }
    // The set worn with set 0 when set 0 is a half set: the first half set after it naming set
    // 0 as its partner, else the set at position 1; null when there is none.
    static ItemSets* SecondarySet(const std::vector<ItemSets*>& sets);

private:
    void DressBot();
    void ClearSets();
    void WearSet(ItemSets* set);

    std::vector<eng::Ref<ItemSets>> _itemSets;
    eng::Ref<ModelController> _botModel;
    eng::Ref<eng::GameObject> holder_;
};
