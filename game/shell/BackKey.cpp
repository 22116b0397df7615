#include "game/shell/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/shell/Popup.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/KitServices.h"

void BackKey::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Back)) Back();
}

void BackKey::Back() {
    if (TallowindSDK::MediationManager::IsShowingAds()) return;
    if (auto* kit = TallowindSDK::KitStartup::Services(); kit && kit->consent() && kit->consent()->IsFormShowing())
        return;
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->IsShowSplash()) return;
    if (Popup* top = TopPopup(*ui)) {
        top->OnBackKey();
        return;
    }
    if (InDollHouse(*ui)) return;
    if (InStory()) ui->ShowLeaveStoryView();
}

Popup* BackKey::TopPopup(const UIManager& ui) {
    // The top overlay is drawn over the popup layer; within a layer the last child is on top.
    for (eng::Transform* layer : {ui.OverLayTop(), ui.PopupLayer()}) {
        if (!layer) continue;
        for (int i = layer->childCount() - 1; i >= 0; --i) {
            eng::GameObject* go = layer->GetChild(i)->gameObject();
            if (!go->activeInHierarchy()) continue;
            if (auto* popup = go->GetComponent<Popup>(); popup && popup->isActiveAndEnabled()) return popup;
        }
    }
    return nullptr;
}

bool BackKey::InDollHouse(UIManager& ui) {
    const GameManager* boot = GameManager::Instance();
    if (!boot || !boot->IsShowDollHouse) return false;
    const DollHouseController* house = DollHouseController::Instance();
    DollHouseScene* panel = ui.DollHouseScene.get();
    if (house && house->RoomSelected() && panel && panel->gameObject()->activeInHierarchy()) {
        panel->OnClickDone();
        return true;
    }
    if (eng::Button* back = ui.BtnBack(); back && back->IsInteractable() && ui.Interacable) back->Press();
    return true;
}

bool BackKey::InStory() {
    const GameController* game = GameController::Instance();
    const GameManager* boot = GameManager::Instance();
    if (!game || !boot || boot->IsHome() || !game->CurrentStory() || !game->CurrentModel()) return false;
    if (game->PhotoStarted() || game->CurrentStep() < 1) return false;
    const eng::GameObject* selection = game->SelectModelObject();
    return !(selection && selection->activeInHierarchy());
}
