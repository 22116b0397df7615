#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

// Where the diary's writing hand sweeps to along a line of narration, and how long it takes.
struct PathData {
    // World position where the pen ends.
    eng::Vector3 Destination{0, 0, 0};
    // Seconds.
    float Duration = 0;

    void Fields(eng::FieldVisitor& v) {
        v("Destination", Destination);
        v("Duration", Duration);
    }
};
