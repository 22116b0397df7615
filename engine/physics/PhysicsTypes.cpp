/*
 * Hands the box and sphere collider types to ComponentRegistry, which content needs before it can
 * use them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsTypes() {
    ComponentRegistry::RegisterComponent<BoxCollider>();
    ComponentRegistry::RegisterComponent<SphereCollider>();
}

}  // namespace eng
