#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "game/dressup/IMakeup.h"

// A blush pan: the brush is dipped in it; the pan itself never moves.
class MkCheeks : public eng::Behaviour, public IMakeup {
    ENG_TYPE(MkCheeks)
public:
    void Fields(eng::FieldVisitor& v) override { v("_mkType", _mkType); }

    // Its position among its parent's children.
    int Index() const override;
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override {}
    void OnRelease() override {}
    void EquipItem() override {}
    eng::Transform* GetTransform() override { return transform(); }
    eng::Vector3 GetOriginPos() const override;

private:
    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::CHEEK;
};
