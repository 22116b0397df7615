/*
 * Enters the interface widgets and the daily-reward and collection types in the engine's registry.
 * Behaviours go through RegisterComponent and data types through RegisterRecord.
 */
#include "game/shell/RegisterWidgetTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/shell/AnimateButton.h"
#include "game/shell/AnimateText.h"
#include "game/shell/CollectionDataSO.h"
#include "game/shell/CollectionView.h"
#include "game/shell/DailyRewardSO.h"
#include "game/shell/DailyRewardView.h"
#include "game/shell/ItemCollection.h"
#include "game/shell/ItemDailyReward.h"
#include "game/shell/PriceTag.h"
#include "game/shell/TutorialHand.h"

void RegisterWidgetTypes() {
    eng::ComponentRegistry::RegisterComponent<TutorialHand>();
    eng::ComponentRegistry::RegisterComponent<AnimateButton>();
    eng::ComponentRegistry::RegisterComponent<AnimateText>();
    eng::ComponentRegistry::RegisterComponent<PriceTag>();
    eng::ComponentRegistry::RegisterComponent<DailyRewardView>();
    eng::ComponentRegistry::RegisterComponent<ItemDailyReward>();
    eng::ComponentRegistry::RegisterComponent<CollectionView>();
    eng::ComponentRegistry::RegisterComponent<ItemCollection>();
    // Data records take their own call: ItemDailyReward, for one, holds its DailyRewardSO through
    // a shared_ptr and not as a component.
    eng::ComponentRegistry::RegisterRecord<DailyRewardSO>();
    eng::ComponentRegistry::RegisterRecord<CollectionDataSO>();
    // The nested List is a type of its own, so registering CollectionDataSO does not cover it.
    eng::ComponentRegistry::RegisterRecord<CollectionDataSO::List>();
}
