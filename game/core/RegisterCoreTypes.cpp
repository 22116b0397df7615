/*
 * Registers the saved-data, language-event and canvas-scaling components, one template call for
 * each type.
 */
#include "game/core/RegisterCoreTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UIScaler.h"
#include "game/core/UserData.h"

void RegisterCoreTypes() {
    eng::ComponentRegistry::RegisterComponent<UserData>();
    eng::ComponentRegistry::RegisterComponent<LanguageEvent>();
    eng::ComponentRegistry::RegisterComponent<UIScaler>();
}
