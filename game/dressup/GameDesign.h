#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "game/core/Singleton.h"

#include <memory>

namespace eng {
class GameObject;
}

// A wardrobe authoring aid: makes a new set page from `_itemSetTemplate` for an author to fill.
class GameDesign : public Singleton<GameDesign> {
    ENG_TYPE(GameDesign)
public:
    void Fields(eng::FieldVisitor& v) override { v("_itemSetTemplate", _itemSetTemplate); }

    // A copy of the template at the origin, the last child of this object's parent, active.
    eng::GameObject* GenerateSetTemplate();

private:
    std::shared_ptr<eng::Prefab> _itemSetTemplate;
};
