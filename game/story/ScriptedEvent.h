#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// One step of a stage script: who performs, what, and how the script waits for it.
struct ScriptedEvent {
    enum class SCRIPT_TYPE { START, END, MOVE, DELAY, JUMP, SCALE, ROTATE };

    eng::Ref<eng::GameObject> Target;
    SCRIPT_TYPE ScriptType = SCRIPT_TYPE::START;
    // Local position (MOVE, JUMP), scale (SCALE) or Euler angles in degrees (ROTATE).
    eng::Vector3 MovePos{0, 0, 0};
    bool IsJiggling = false;
    float Duration = 0;
    // The script moves on at once; the performer then never reports.
    bool IsInstant = false;

    void Fields(eng::FieldVisitor& v) {
        v("Target", Target);
        v("ScriptType", ScriptType);
        v("MovePos", MovePos);
        v("IsJiggling", IsJiggling);
        v("Duration", Duration);
        v("IsInstant", IsInstant);
    }
};

ENG_ENUM_NAMES(ScriptedEvent::SCRIPT_TYPE, "START", "END", "MOVE", "DELAY", "JUMP", "SCALE", "ROTATE");
