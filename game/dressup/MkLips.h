/*
 * Declares a lipstick tool with a slot to return to and a separate cap sprite that fades and
 * slides.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "game/dressup/IMakeup.h"

namespace eng {
class SpriteRenderer;
}

// A lipstick: its cap opens while the hand holds it and closes when it is back in its place.
class MkLips : public eng::Behaviour, public IMakeup {
    ENG_TYPE(MkLips)
public:
    // Local y of the cap. Opening lifts it from 0.325 to 0.8, a rise of 0.475.
    static constexpr float CAP_OPEN_Y = 0.8f;
    static constexpr float CAP_CLOSE_Y = 0.325f;
    static constexpr float CAP_TIME = 0.5f;
    // Half of CAP_TIME. OnRelease starts both motions together, so the lipstick is home after 0.25
    // s while the cap goes on closing until 0.5 s.
    static constexpr float RETURN_TIME = 0.25f;

    void Fields(eng::FieldVisitor& v) override;

    int Index() const override { return _index; }
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override;
    void OnRelease() override;
    // Nothing to do: unlike an eye option, a lipstick is not hidden when its result is applied.
    void EquipItem() override {}
    eng::Transform* GetTransform() override { return transform(); }
    eng::Vector3 GetOriginPos() const override;

    void EnableCap(bool isOpen);

protected:
    void OnDestroy() override;

private:
    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::LIPS;
    eng::Ref<eng::Transform> _slot;
    eng::Ref<eng::SpriteRenderer> _cap;
    int _index = 0;
};
