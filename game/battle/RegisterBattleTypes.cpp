/*
 * Makes the battle's types known to the engine's component registry in a single call. Data records
 * go through RegisterRecord and behaviours through RegisterComponent, and the battle effects
 * follow through a function of their own.
 */
#include "game/battle/RegisterBattleTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDialogSO.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleResultUI.h"
#include "game/battle/BattleUI.h"
#include "game/battle/BgSplit.h"
#include "game/battle/BonusRotator.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ItemRoller.h"
#include "game/battle/ThemeDataSO.h"
#include "game/battle/ThemeRandomize.h"
#include "game/dressup/GameDesign.h"
#include "game/dressup/PreviewModel.h"

// The type is the only thing each call passes, so a new one needs its header included above and
// one line here.
void RegisterBattleTypes() {
    eng::ComponentRegistry::RegisterRecord<ThemeDataSO>();
    eng::ComponentRegistry::RegisterRecord<BattleDialogSO>();
    eng::ComponentRegistry::RegisterComponent<BattleController>();
    eng::ComponentRegistry::RegisterComponent<BattleUI>();
    eng::ComponentRegistry::RegisterComponent<BattleResultUI>();
    eng::ComponentRegistry::RegisterComponent<BgSplit>();
    eng::ComponentRegistry::RegisterComponent<BonusRotator>();
    eng::ComponentRegistry::RegisterComponent<BotOutfitController>();
    eng::ComponentRegistry::RegisterComponent<ItemRoller>();
    eng::ComponentRegistry::RegisterComponent<ThemeRandomize>();
    // These two come from the dress-up code but are registered along with the battle's own types.
    eng::ComponentRegistry::RegisterComponent<GameDesign>();
    eng::ComponentRegistry::RegisterComponent<PreviewModel>();
    RegisterBattleEffects();
}
