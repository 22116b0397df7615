#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <limits>

namespace eng {

// A component with an enabled flag and the full lifecycle:
// Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return inWorld_; }

    // Starts a routine owned by this behaviour: it runs at once up to its first wait and stops
    // when the behaviour is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}

private:
    friend class World;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool inWorld_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t updateIndex_ = std::numeric_limits<std::size_t>::max();
    int routineCount_ = 0;
};

}  // namespace eng
