#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/dressup/IMakeup.h"

// An eye option: applied at once; while applied it is invisible in the kit.
class MkEyes : public eng::Behaviour, public IMakeup {
    ENG_TYPE(MkEyes)
public:
    void Fields(eng::FieldVisitor& v) override;

    int Index() const override { return _index; }
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override {}
    void OnRelease() override;
    void EquipItem() override;
    eng::Transform* GetTransform() override { return transform(); }
    eng::Vector3 GetOriginPos() const override;

protected:
    void OnDestroy() override;

private:
    // Back under its slot at local zero, scale one, on the kit's layer.
    void ReturnToSlot();
    void SetAlpha(float alpha);

    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::EYES;
    eng::Ref<eng::Transform> _slot;
    int _index = 0;
};
