#include "game/story/GameController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/dollhouse/DollHouseController.h"
#include "sdk/Mediation/MediationManager.h"

namespace {
constexpr int kFrameRate = 60;
}

void GameController::Fields(eng::FieldVisitor& v) {
    v("_selectModel", _selectModel);
    v("_dollHouseController", _dollHouseController);
}

void GameController::Awake() { eng::Application::SetTargetFrameRate(kFrameRate); }

void GameController::ShowSelectModel() {
    ActiveDollHouse(false);
    if (eng::GameObject* select = _selectModel.get()) select->SetActive(true);
    else eng::Log::Warning("TW Error: the story controller has no doll selection");
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->ShowBanner(true, false);
}

void GameController::ActiveDollHouse(bool isActive) {
    if (DollHouseController* house = _dollHouseController.get()) house->gameObject()->SetActive(isActive);
}

eng::GameObject* GameController::SelectModelObject() const { return _selectModel.get(); }
