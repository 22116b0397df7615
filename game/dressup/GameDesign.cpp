/*
 * Clones the template prefab as a sibling of this object. The caller gets null either when no
 * template is set, which is logged, or when instantiation yields nothing.
 */
#include "game/dressup/GameDesign.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

eng::GameObject* GameDesign::GenerateSetTemplate() {
    if (!_itemSetTemplate) {
        eng::Log::Error("TW Error: GameDesign has no set template");
        return nullptr;
    }
    eng::GameObject* copy = eng::Instantiate(_itemSetTemplate, transform()->parent());
    if (!copy) return nullptr;
    copy->transform()->SetPosition({0, 0, 0});
    copy->transform()->SetAsLastSibling();
    copy->SetActive(true);
    return copy;
}
