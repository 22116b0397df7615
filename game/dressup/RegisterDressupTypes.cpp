/*
 * Puts the item, item set, doll and book components into the component registry, one call per
 * class; a class without a line here is not registered by it.
 */
#include "game/dressup/RegisterDressupTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/story/BookController.h"

void RegisterDressupTypes() {
    eng::ComponentRegistry::RegisterComponent<ItemWearable>();
    eng::ComponentRegistry::RegisterComponent<ItemSets>();
    eng::ComponentRegistry::RegisterComponent<ModelController>();
    eng::ComponentRegistry::RegisterComponent<BookController>();
}
