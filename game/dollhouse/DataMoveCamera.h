#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

// Where the doll-house camera goes to show one room: its orthographic size and local position.
struct DataMoveCamera {
    int IndexRoom = 0;
    float FOV = 30.0f;
    eng::Vector3 PosMoveCamera{0, -5, -10};

    void Fields(eng::FieldVisitor& v) {
        v("IndexRoom", IndexRoom);
        v("FOV", FOV);
        v("PosMoveCamera", PosMoveCamera);
    }
};
