/*
 * Registers the doll house's data records and scene components with the engine's ComponentRegistry
 * in one call. CatalogSO and ItemDollHouseSO go in as records; the room, piece, panel, tab and
 * list entry go in as components.
 */
#include "game/dollhouse/RegisterDollHouseTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouse.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/dollhouse/ItemPreview.h"
#include "game/dollhouse/RoomController.h"
#include "game/dollhouse/TabItem.h"

void RegisterDollHouseTypes() {
    eng::ComponentRegistry::RegisterRecord<CatalogSO>();
    eng::ComponentRegistry::RegisterRecord<ItemDollHouseSO>();
    eng::ComponentRegistry::RegisterComponent<RoomController>();
    eng::ComponentRegistry::RegisterComponent<ItemDollHouse>();
    eng::ComponentRegistry::RegisterComponent<DollHouseScene>();
    eng::ComponentRegistry::RegisterComponent<TabItem>();
    eng::ComponentRegistry::RegisterComponent<ItemPreview>();
}
