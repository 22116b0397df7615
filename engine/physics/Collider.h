#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeCast.h"

#include <limits>
#include <optional>

namespace eng {

// Base of the shapes the physics queries see. An enabled collider on an active object is listed
// with the engine's PhysicsWorld; disabled ones and those on inactive objects are never hit.
class Collider : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // This collider alone, whatever its layer or state.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;

    // The world-space test behind every query: dir is unit length, radius 0 is a ray.
    virtual std::optional<ShapeCast::Result> Cast(const Vector3& origin, const Vector3& dir, float radius,
                                                  float maxDistance) const = 0;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isTrigger_ = false;
};

}  // namespace eng
