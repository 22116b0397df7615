#pragma once

#include "engine/core/Routine.h"

class GameController;

// The photograph of the dressed doll: the doll brought to the camera's place and photographed.
// The photograph's arrival (SetModelScreenShot) starts the paste stage.
class PhotoStage {
public:
    // The first level has no makeup: straight from the book.
    static void FromDressing(GameController& g);
    // After makeup: the kit put away first.
    static eng::Routine FromMakeup(GameController& g);
};
