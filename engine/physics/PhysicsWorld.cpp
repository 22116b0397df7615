/*
 * Keeps the list of registered colliders and runs casts over it by linear search. Both cast forms
 * first validate the query and normalise its direction, then filter colliders by state, trigger
 * setting and layer, and leave the geometry to each collider's own Cast. List order matters
 * because it settles ties. The loops walk the list itself, so a collider's Cast must not register
 * or unregister anything.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace eng {

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

// Null and repeated registrations are dropped, so one collider cannot appear twice in a CastAll
// result.
void PhysicsWorld::Register(Collider* collider) {
    if (!collider || std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end()) return;
    colliders_.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider) { std::erase(colliders_, collider); }

std::optional<Vector3> PhysicsWorld::CheckedDirection(const Ray& ray, float maxDistance, float radius) {
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) {
        Log::Warning("Physics: a cast from a non-finite origin hits nothing");
        return std::nullopt;
    }
    const float length = glm::length(d);
    if (!std::isfinite(length) || length < 1e-12f) {
        Log::Warning("Physics: a cast with no direction hits nothing");
        return std::nullopt;
    }
    // Infinity passes and means an unlimited cast; zero passes too and tests only the starting
    // position.
    if (std::isnan(maxDistance) || maxDistance < 0) {
        Log::Warning("Physics: a cast of length {} hits nothing", maxDistance);
        return std::nullopt;
    }
    if (!std::isfinite(radius) || radius < 0) {
        Log::Warning("Physics: a sphere cast of radius {} hits nothing", radius);
        return std::nullopt;
    }
    // Unit length makes hit distances world units: (0, 0, 5) becomes (0, 0, 1).
    return d / length;
}

void PhysicsWorld::Fill(RaycastHit& hit, const ShapeCast::Result& r, Collider* collider) {
    hit.point = r.point;
    hit.normal = r.normal;
    hit.distance = r.distance;
    hit.collider = collider;
    hit.gameObject = collider->gameObject();
    hit.transform = collider->transform();
}

bool PhysicsWorld::Eligible(const Collider* c, int layerMask) const {
    if (!c->isActiveAndEnabled()) return false;
    if (c->isTrigger() && !hitTriggers_) return false;
    const int layer = c->gameObject()->layer();
    // Mask 5 has bits 0 and 2 set, so layer 2 passes (5 >> 2 = 1) and layer 1 does not (5 >> 1 =
    // 2, low bit 0). The layer must lie in 0 to 31 for the shift to be defined.
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

bool PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, int layerMask, RaycastHit& hit) const {
    const auto dir = CheckedDirection(ray, maxDistance, radius);
    if (!dir) return false;
    Collider* best = nullptr;
    ShapeCast::Result bestResult;
    float limit = maxDistance;
    for (Collider* c : colliders_) {
        if (!Eligible(c, layerMask)) continue;
        const auto r = c->Cast(ray.origin, *dir, radius, limit);
        // A later collider at the same distance still fits within limit, so >= is what keeps the
        // earlier one.
        if (!r || (best && r->distance >= bestResult.distance)) continue;
        best = c;
        bestResult = *r;
        limit = r->distance;
    }
    // On a miss the caller's hit is left untouched.
    if (!best) return false;
    Fill(hit, bestResult, best);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::CastAll(const Ray& ray, float radius, float maxDistance, int layerMask) const {
    std::vector<RaycastHit> out;
    const auto dir = CheckedDirection(ray, maxDistance, radius);
    if (!dir) return out;
    for (Collider* c : colliders_) {
        if (!Eligible(c, layerMask)) continue;
        if (const auto r = c->Cast(ray.origin, *dir, radius, maxDistance)) {
            RaycastHit h;
            Fill(h, *r, c);
            out.push_back(h);
        }
    }
    // A stable sort keeps list order among equal distances, so the first entry agrees with what
    // Cast picks.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace eng
