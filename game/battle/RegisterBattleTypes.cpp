#include "game/battle/RegisterBattleTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/battle/BattleDialogSO.h"
#include "game/battle/ThemeDataSO.h"

void RegisterBattleTypes() {
    eng::ComponentRegistry::RegisterRecord<ThemeDataSO>();
    eng::ComponentRegistry::RegisterRecord<BattleDialogSO>();
}
