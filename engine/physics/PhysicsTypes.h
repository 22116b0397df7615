#pragma once

namespace eng {

// Makes BoxCollider and SphereCollider available to content.
void RegisterPhysicsTypes();

}  // namespace eng
