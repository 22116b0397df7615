#pragma once

class HomeButtons;
class UIManager;

// The way from the diary into the doll house and back: the camera's move, the rooms unlocked
// and dressed with their dolls, the first-visit tutorial, and the home screen's buttons on the way.
namespace doll_house_entry {

void Enter(UIManager& ui, HomeButtons& buttons);
void Leave(UIManager& ui, HomeButtons& buttons);
void SetNextLevelOpenRoom();
void SetDataDollInRoom();
// At the tutorial level, the first time: the house button is pointed out.
void CheckTutClickDollHouse(UIManager& ui);

}  // namespace doll_house_entry
