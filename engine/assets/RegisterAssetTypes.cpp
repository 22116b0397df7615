/*
 * Forwards to the component registry first and the JSON asset loader second, keeping no state of
 * its own.
 */
#include "engine/assets/RegisterAssetTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonAssetLoader.h"
#include "engine/core/Transform.h"

namespace eng {

void RegisterAssetTypes() {
    ComponentRegistry::RegisterTransform<Transform>();
    JsonAssetLoader::Register();
}

}  // namespace eng
