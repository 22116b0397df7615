/*
 * Writes the multiplier as text, so 3 shows as "x3", and freezes or resumes the badge through its
 * animator's speed.
 */
#include "game/battle/BonusRotator.h"

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void BonusRotator::SetBonus(int value) {
    _bonus = value;
    if (eng::Text* text = _textValue.get()) text->SetText(fmt::format("x{0}", value));
}

void BonusRotator::EnableAnimation(bool isEnable) {
    if (eng::Animator* animator = _animator.get()) animator->SetSpeed(isEnable ? 1.0f : 0.0f);
}
