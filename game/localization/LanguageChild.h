#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

// A child whose local x follows the language: one position per language id.
struct LanguageChild {
    eng::Ref<eng::Transform> _child;
    std::vector<eng::Vector3> _childPos;

    void Fields(eng::FieldVisitor& v) {
        v("_child", _child);
        v("_childPos", _childPos);
    }
};
