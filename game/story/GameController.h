#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/story/ModelScreenShot.h"

#include <memory>

namespace eng {
class GameObject;
class Texture;
}  // namespace eng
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

    // The doll's photograph is ready: the floating photograph shows it at the place kept for it
    // beside the medium rectangle, and the doll is hidden.
    void SetModelScreenShot(std::shared_ptr<eng::Texture> texture);
    const ModelScreenShot& GetModelScreenShot() const { return _modelScreenShot; }

    // A performer has finished its event: the doll selection's dialogue takes it while its
    // object is active, else the script of the story in play (the active child of this
    // controller that plays one).
    void CompleteScriptedEvent();

    // The story-complete view has closed: the home screen takes over with the next story (the
    // doll-house marker refreshed, the home flag set, the home MREC asked for).
    void ProgressNextStory();

    // Enters the event story: the event flag is raised and the home screen shows its back button.
    void OnLoadStoryHalloween();

    // The skip path is rebuilding the diary.
    bool IsSkip = false;
    // The event story is being played.
    bool IsHalloweenStory = false;

protected:
    void Awake() override;

private:
    eng::Ref<eng::GameObject> _selectModel;
    eng::Ref<DollHouseController> _dollHouseController;
    ModelScreenShot _modelScreenShot;
};
