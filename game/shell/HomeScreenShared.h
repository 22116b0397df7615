#pragma once

#include <string_view>

namespace eng {
class Button;
class Component;
class GameObject;
}  // namespace eng
class AppOpenAdManager;

// Small steps the home screen's parts all take.
namespace shell {

void SetShown(eng::GameObject* go, bool shown);
void SetShown(eng::Component* c, bool shown);
void SetInteractable(eng::Button* button, bool interactable);

// The front that shows the home-screen medium rectangle: the boot object's, else the scene's.
AppOpenAdManager* HomeMrec();
// The home-MREC flag lives on the boot object; a main scene opened on its own has none.
bool IsShowMrec();
void IsShowMrec(bool value);
void ShowHomeMrec(bool isShow);

// The boot object lives in the loading scene; a scene opened on its own still pauses.
void PauseGame(bool isPause);
bool InBattleScene();
// Sends `key` as an analytics event and sets it, the first time only.
void TrackOnce(std::string_view key);

}  // namespace shell
