#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace eng {
class GameObject;
}

// The doll house beside the diary: six rooms reached by a camera move.
class DollHouseController : public Singleton<DollHouseController> {
    ENG_TYPE(DollHouseController)
public:
    void Fields(eng::FieldVisitor& v) override;

    // Shows or hides the doll-house tutorial pointer.
    void ActiveTut(bool isActive);

private:
    eng::Ref<eng::GameObject> _tut;
};
