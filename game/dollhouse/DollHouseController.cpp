#include "game/dollhouse/DollHouseController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

void DollHouseController::Fields(eng::FieldVisitor& v) { v("_tut", _tut); }

void DollHouseController::ActiveTut(bool isActive) {
    if (eng::GameObject* tut = _tut.get()) tut->SetActive(isActive);
}
