#pragma once

#include "engine/core/Behaviour.h"

class Popup;
class UIManager;

// The phone's back button, Escape on a desktop. It lives on the boot object, so it answers in
// every scene:
// - the popup on top closes as its close control would (the story-complete card takes
//   "no thanks" once it can);
// - in the doll house, an open room zooms back out (its done control) and the house view goes
//   back to the diary (its back control);
// - while the doll is dressed or made up in a story, a question asks before leaving it;
// - otherwise nothing: not during a full-screen advertisement, the consent question, a splash or
//   the story's ending (the level is being won), and on the home screen, which has no back step.
class BackKey : public eng::Behaviour {
    ENG_TYPE(BackKey)
public:
    // What one press does now.
    void Back();

    // The popup drawn on top, or null.
    static Popup* TopPopup(const UIManager& ui);

protected:
    void Update() override;

private:
    static bool InDollHouse(UIManager& ui);
    static bool InStory();
};
