#pragma once

#include "engine/core/Routine.h"

#include <memory>

namespace eng {
class Texture;
}
class GameController;

// The photograph pasted into the story's stage: shown where the doll stood, picked up by the hand,
// carried into the stage as it moves in, and pasted there.
class PasteStage {
public:
    static void SetModelScreenShot(GameController& g, std::shared_ptr<eng::Texture> texture);
    // The photograph back under the story controller, hidden and at rest.
    static void ResetModelScreenShot(GameController& g);

private:
    static eng::Routine Carry(GameController& g);
    static void Paste(GameController& g);
};
