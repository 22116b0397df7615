#pragma once

#include "engine/core/Math.h"
#include "game/core/Configs.h"

namespace eng {
class Transform;
}

// A tool of the makeup kit: a blush pan, a lipstick or an eye option.
class IMakeup {
public:
    virtual ~IMakeup() = default;

    // Which result the tool gives: an index into the kit's result arrays.
    virtual int Index() const = 0;
    virtual Configs::MAKE_UP_TYPE MkType() const = 0;
    // The hand has taken the tool.
    virtual void OnPick() = 0;
    // The tool goes back to its place.
    virtual void OnRelease() = 0;
    // The tool's result has been applied.
    virtual void EquipItem() = 0;
    virtual eng::Transform* GetTransform() = 0;
    // World position of the tool's place in the kit.
    virtual eng::Vector3 GetOriginPos() const = 0;
};
