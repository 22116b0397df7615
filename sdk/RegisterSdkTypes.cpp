/*
 * Registers the SDK's types with the engine's component registry in a single call. A new component
 * type of the kit needs its own entry here before content can name it.
 */
#include "sdk/RegisterSdkTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/Adbreak.h"
#include "sdk/Mediation/Banner.h"
#include "sdk/Mediation/Interstitials.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Mrec.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_RemoteConfig.h"
#include "sdk/UMPManager.h"
#include "sdk/services/KitScreen.h"

namespace TallowindSDK {

void RegisterSdkTypes() {
    // A record and not a component: TW_Data loads it as an asset through eng::Resources.
    eng::ComponentRegistry::RegisterRecord<TW_RemoteConfig>();
    eng::ComponentRegistry::RegisterComponent<FirebaseManager>();
    eng::ComponentRegistry::RegisterComponent<SDKManager>();
    eng::ComponentRegistry::RegisterComponent<UMPManager>();
    eng::ComponentRegistry::RegisterComponent<services::kitscreen::TapArea>();
    eng::ComponentRegistry::RegisterComponent<MediationManager>();
    eng::ComponentRegistry::RegisterComponent<Interstitials>();
    // The base class TieredAdFormat is abstract and has no entry; the concrete format is what gets
    // registered.
    eng::ComponentRegistry::RegisterComponent<Rewarded>();
    eng::ComponentRegistry::RegisterComponent<Banner>();
    eng::ComponentRegistry::RegisterComponent<Mrec>();
    eng::ComponentRegistry::RegisterComponent<Adbreak>();
}

}  // namespace TallowindSDK
