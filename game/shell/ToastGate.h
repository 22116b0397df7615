#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace eng {
class Behaviour;
class Prefab;
class Transform;
}  // namespace eng

// Toasts over the home screen: at most one starts per `gate` real seconds, the messages in
// between are dropped.
class ToastGate {
public:
    // `layer` null: the toast goes under `owner`, whose routine keeps the gate.
    void Show(eng::Behaviour& owner, eng::Transform* layer, const std::string& message, float height, float time,
              float gate);
    bool Allow() const { return allow_; }

    std::shared_ptr<eng::Prefab> toast;

private:
    eng::Routine Reopen(float gate);

    bool allow_ = true;
};
