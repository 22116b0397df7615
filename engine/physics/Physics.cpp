/*
 * Static entry points that look up the current engine's PhysicsWorld and forward to its Cast or
 * CastAll, with radius 0 for the ray versions. The lookup is repeated on each call and nothing is
 * cached here, so a query goes to whichever engine is current at that moment.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Null when there is no current engine, so callers check it before use.
PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Cast(ray, 0, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w ? w->CastAll(ray, 0, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Cast(ray, radius, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w ? w->CastAll(ray, radius, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = CurrentWorld();
    // Without an engine this reports true, the same as a new PhysicsWorld.
    return !w || w->queriesHitTriggers();
}

// With no engine the setting is dropped, not kept for a later one.
void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = CurrentWorld()) w->SetQueriesHitTriggers(hit);
}

}  // namespace eng
