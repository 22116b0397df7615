/*
 * Null-tolerant steps over the boot object, the ad front and the scene manager, so callers need no
 * checks of their own. Without a boot object the flag reads false and writes to it are dropped,
 * while pausing sets the time scale directly.
 */
#include "game/shell/HomeScreenShared.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "sdk/SDKManager.h"

namespace shell {

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetInteractable(eng::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// A boot object whose GetAOA gives null also falls through to the instance, so the result is null
// only when both are missing.
AppOpenAdManager* HomeMrec() {
    if (GameManager* boot = GameManager::Instance()) {
        if (AppOpenAdManager* aoa = boot->GetAOA()) return aoa;
    }
    return AppOpenAdManager::Instance();
}

bool IsShowMrec() {
    const GameManager* boot = GameManager::Instance();
    return boot && boot->IsShowMrec;
}
void IsShowMrec(bool value) {
    if (GameManager* boot = GameManager::Instance()) boot->IsShowMrec = value;
}

void ShowHomeMrec(bool isShow) {
    if (AppOpenAdManager* aoa = HomeMrec()) aoa->ShowMrec(isShow);
}

void PauseGame(bool isPause) {
    if (GameManager* boot = GameManager::Instance())
        boot->PauseGame(isPause);
    else
        eng::Time::SetTimeScale(isPause ? 0.0f : 1.0f);
}

bool InBattleScene() {
    return eng::SceneManager::GetActiveScene().buildIndex == static_cast<int>(Configs::SCENE_INDEX::BATTLE);
}

// The key is set after the event is sent. The check reads the same UserData keys, so a key already
// set elsewhere sends nothing here.
void TrackOnce(std::string_view key) {
    if (UserData::CheckUniqueKey(key)) return;
    TallowindSDK::SDKManager::AddTrackingEvent(key);
    UserData::SetUniqueKey(key);
}

}  // namespace shell
