/*
 * Keeps a collider listed in the engine's PhysicsWorld while it is enabled, and lets one collider
 * be raycast directly through its virtual Cast, past the world's own filters.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Collider::Fields(FieldVisitor& v) { v("_isTrigger", isTrigger_); }

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(this); }

// Both lookups are null-checked, so disabling does nothing when no engine or PhysicsWorld is
// there.
void Collider::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) {
        if (PhysicsWorld* w = e->FindService<PhysicsWorld>()) w->Unregister(this);
    }
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const auto dir = PhysicsWorld::CheckedDirection(ray, maxDistance, 0);
    if (!dir) return false;
    const auto r = Cast(ray.origin, *dir, 0, maxDistance);
    if (!r) return false;
    PhysicsWorld::Fill(hit, *r, const_cast<Collider*>(this));
    return true;
}

}  // namespace eng
