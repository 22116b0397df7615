#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/IPointerDownHandler.h"

// Press feedback for a button: a quick shrink (ScaleIn) or grow (ScaleOut) and back, and a
// guard that keeps the button from taking another press for a moment.
class AnimateButton : public eng::Behaviour, public eng::IPointerDownHandler {
    ENG_TYPE(AnimateButton)
public:
    // Which animation a press of the button plays.
    enum class PressAnimation { None, ScaleIn, ScaleOut };

    static constexpr float SCALE_STEP = 0.2f;
    static constexpr float PRESS_DURATION = 0.05f;
    static constexpr float RELEASE_DURATION = 0.15f;

    void ScaleIn();
    void ScaleOut();

    bool IsEnable() const { return _enable; }
    float RestScale() const { return _scale; }

    void OnPointerDown(eng::PointerEventData& e) override;

    void Fields(eng::FieldVisitor& v) override {
        v("_spamDuration", _spamDuration);
        v("_pressAnimation", _pressAnimation);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(float target);
    void ResetState();
    eng::Routine RepeatGuard();

    float _spamDuration = 0.3f;
    bool _enable = true;
    float _scale = 1;
    eng::Ref<eng::Button> _button;
    PressAnimation _pressAnimation = PressAnimation::ScaleIn;
};

ENG_ENUM_NAMES(AnimateButton::PressAnimation, "None", "ScaleIn", "ScaleOut");
