#include "game/story/GameController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/shell/UIManager.h"
#include "game/dressup/ModelController.h"
#include "game/story/IScriptedSequence.h"
#include "sdk/Mediation/MediationManager.h"

namespace {
constexpr int kFrameRate = 60;
}

void GameController::Fields(eng::FieldVisitor& v) {
    v("_selectModel", _selectModel);
    v("_dollHouseController", _dollHouseController);
    v("_modelScreenShot", _modelScreenShot);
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

void GameController::SetModelScreenShot(std::shared_ptr<eng::Texture> texture) {
    if (!texture) eng::Log::Warning("TW Error: the doll's photograph came without a picture");
    if (const auto& material = _modelScreenShot.PhotoMaterial)
        material->SetTexture(ModelScreenShot::SCREEN_SHOT_PROPERTY, texture);
    else
        eng::Log::Warning("TW Error: the story controller has no photograph material");
    if (eng::GameObject* photo = _modelScreenShot.PhotoObject.get()) {
        const GameManager* gm = GameManager::Instance();
        photo->transform()->SetPosition(gm ? gm->_mrecDollPos : eng::Vector3{0, -11, 0});
        photo->SetActive(true);
    } else {
        eng::Log::Warning("TW Error: the story controller has no photograph object");
    }
    // Only one doll is in the scene while a story plays.
    if (ModelController* doll = eng::FindObjectOfType<ModelController>()) doll->gameObject()->SetActive(false);
}

namespace {

IScriptedSequence* SequenceOn(eng::GameObject* go) {
    if (!go) return nullptr;
    for (eng::Component* c : go->GetComponents<eng::Component>())
        if (auto* sequence = dynamic_cast<IScriptedSequence*>(c)) return sequence;
    return nullptr;
}

}  // namespace

void GameController::CompleteScriptedEvent() {
    if (eng::GameObject* select = _selectModel.get(); select && select->activeInHierarchy()) {
        if (IScriptedSequence* dialogue = SequenceOn(select)) dialogue->GetNextEvent();
        else eng::Log::Warning("TW Error: the doll selection has no dialogue to move on");
        return;
    }
    eng::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        eng::GameObject* child = self->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (IScriptedSequence* story = SequenceOn(child)) {
            story->GetNextEvent();
            return;
        }
    }
    eng::Log::Warning("TW Error: no story is playing to take the finished event");
}

void GameController::ProgressNextStory() {
    if (GameManager* boot = GameManager::Instance()) {
        boot->CheckNotiDollHouse();
        boot->IsHome(true);
    }
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrec(true);
}

void GameController::OnLoadStoryHalloween() {
    IsHalloweenStory = true;
    if (UIManager* ui = UIManager::Instance()) ui->EnableBackEvent(true);
}
