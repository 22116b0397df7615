#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace eng {
class GameObject;
}
class DollHouseController;

// Runs story mode in the main scene. For now: the hand-over from the loading screen to the
// first-run doll selection.
class GameController : public Singleton<GameController> {
    ENG_TYPE(GameController)
public:
    void Fields(eng::FieldVisitor& v) override;

    // Hides the doll house, opens the doll selection and shows the banner.
    void ShowSelectModel();
    void ActiveDollHouse(bool isActive);

    eng::GameObject* SelectModelObject() const;

protected:
    void Awake() override;

private:
    eng::Ref<eng::GameObject> _selectModel;
    eng::Ref<DollHouseController> _dollHouseController;
};
