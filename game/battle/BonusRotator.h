#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

// A small multiplier badge ("x2") whose animator turns it while enabled. Content: `_textValue`,
// `_animator`.
class BonusRotator : public eng::Behaviour {
    ENG_TYPE(BonusRotator)
public:
    void Fields(eng::FieldVisitor& v) override {
        v("_textValue", _textValue);
        v("_animator", _animator);
    }

    int Bonus() const { return _bonus; }
    void SetBonus(int value);
    void EnableAnimation(bool isEnable);

private:
    eng::Ref<eng::Text> _textValue;
    eng::Ref<eng::Animator> _animator;
    int _bonus = 2;
};
