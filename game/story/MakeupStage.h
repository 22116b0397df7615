#pragma once

#include "engine/core/Routine.h"

class GameController;

// The makeup stage of a story: the doll grown in front of the makeup kit, the kit put away, and
// the way back to dressing.
class MakeupStage {
public:
    static void Init(GameController& g);
    // The kit is put away; resumes once it has gone (HIDE_MAKEUP_TIME game seconds).
    static eng::Routine HideKit(GameController& g);
    // Back to dressing: the kit away, the doll back at its dressing place, the book up again.
    static eng::Routine Backtrack(GameController& g);
    // Turns the touch targets of the doll's worn items on or off.
    static void SetWornItemsTouchable(GameController& g, bool isTouchable);
};
