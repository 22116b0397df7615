#include "sdk/RegisterSdkTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "sdk/TW_RemoteConfig.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"

namespace TallowindSDK {

void RegisterSdkTypes() {
    eng::ComponentRegistry::RegisterRecord<TW_RemoteConfig>();
    eng::ComponentRegistry::RegisterComponent<FirebaseManager>();
    eng::ComponentRegistry::RegisterComponent<SDKManager>();
}

}  // namespace TallowindSDK
