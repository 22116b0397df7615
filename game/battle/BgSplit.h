#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

#include <array>
#include <memory>

namespace eng {
class Button;
class Image;
class Material;
class RectTransform;
class Sprite;
}  // namespace eng

// One half of the battle's diagonally split background. Its image draws through a
// "Battle/DiagonalSplit" material whose "_Percent" is the split position: the left half fills
// the screen at 1, the right half at 0. Content: `_range` (the value at which this half is pushed
// out, then the value at which it fills the screen), `_btnSelect` (its select button), `_curve`
// (the ease of its transitions). The image, its material and its rectangle are its own object's.
class BgSplit : public eng::Behaviour {
    ENG_TYPE(BgSplit)
public:
    static constexpr float SLIDE_OFFSET = 1800.0f;
    static constexpr float SLIDE_TIME = 0.4f;
    static constexpr float TRANSITION_TIME = 0.5f;
    static constexpr float MIDDLE = 0.5f;

    void Fields(eng::FieldVisitor& v) override;

    void SetBackground(std::shared_ptr<eng::Sprite> sprite);
    void ShowBgSlideIn();
    void MoveBg(bool isEnable);
    void SetupBattleBackground(std::shared_ptr<eng::Sprite> sprite);
    void SetFullBG(bool isRight);
    void ResetBG();

    eng::Button* BtnSelect() const { return _btnSelect.get(); }
    eng::Material* Material() const { return _material.get(); }
    float Percent() const;
    const std::array<float, 2>& Range() const { return _range; }
    bool IsMoving() const { return transition_.IsRunning(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowSelect(bool isShow);
    void SetPercent(float value);
    void Transition(float target, bool hideWhenDone);
    eng::Routine TransitionRoutine(float target, bool hideWhenDone);

    std::array<float, 2> _range{0, 1};
    eng::Ref<eng::Button> _btnSelect;
    eng::AnimationCurve _curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    eng::Ref<eng::Image> _image;
    std::shared_ptr<eng::Material> _material;
    eng::Ref<eng::RectTransform> _rect;

    eng::RoutineHandle transition_;
};
