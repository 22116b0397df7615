/*
 * Registers component types with the engine by template argument alone; no component is created
 * here. Scenes refer to these types, so call it before loading a scene that uses them, and add a
 * line here when a boot scene gains a new component type.
 */
#include "game/core/RegisterBootTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/CheckQC.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/shell/Toast.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/MediationManager.h"

void RegisterBootTypes() {
    eng::ComponentRegistry::RegisterComponent<GameManager>();
    eng::ComponentRegistry::RegisterComponent<Loading>();
    eng::ComponentRegistry::RegisterComponent<CameraController>();
    eng::ComponentRegistry::RegisterComponent<UIManager>();
    eng::ComponentRegistry::RegisterComponent<Toast>();
    eng::ComponentRegistry::RegisterComponent<GameController>();
    eng::ComponentRegistry::RegisterComponent<DollHouseController>();
    eng::ComponentRegistry::RegisterComponent<AppOpenAdManager>();
    eng::ComponentRegistry::RegisterComponent<CheckQC>();
    // Belongs to the advertising kit, not the game; KitHooks asks for its instance once the first
    // scene has loaded.
    eng::ComponentRegistry::RegisterComponent<TallowindSDK::MediationManager>();
}
