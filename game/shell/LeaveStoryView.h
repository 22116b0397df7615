#pragma once

#include "game/shell/Popup.h"

namespace eng {
class Button;
}

// Asks before the back button (Escape) leaves a story: "leave" goes back to the home screen the
// way the event story's back control does; "stay", its close control or back again closes the
// question and the story goes on where it was (the popup pauses the game while it is open).
// Content: the Popup fields and "_btnLeave"; "_btnClose" is the stay control.
class LeaveStoryView : public Popup {
    ENG_TYPE(LeaveStoryView)
public:
    void Fields(eng::FieldVisitor& v) override;

    void OnClickLeave();
    void OnClickStay();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Button> _btnLeave;
    int leaveListener_ = 0;
    int stayListener_ = 0;
};
